// The window procedure of the program's windows: it turns native messages into the form's
// events (control notifications, timer ticks, close requests, destruction). Internal.
#pragma once

#include <windows.h>

#include "ui/engine/window_instance.h"

namespace tamrivo {

inline constexpr wchar_t kWindowClassName[] = L"TamrivoWindow";
// Posted by RequestDestroy; the window is destroyed when it arrives.
inline constexpr UINT kDestroyRequestMessage = WM_APP + 0x54;

// Registers the window class once per process; true when it is there.
bool RegisterWindowClass();

// A part of the layer above the engine that takes messages of the program's windows (the tray
// takes its icon's notifications). Either function may be null.
struct WindowListener {
  // Asked about every message before the window's own handling; true when it has answered the
  // message in `result`, which then goes no further.
  bool (*message)(WindowInstance& window, UINT message, WPARAM wParam, LPARAM lParam,
                  LRESULT& result);
  // The window is being destroyed: its destroy event has been raised and its native window
  // still exists.
  void (*destroying)(WindowInstance& window);
};
// Adds a listener for every window, once; adding the same one again changes nothing.
void AddWindowListener(const WindowListener& listener);

}  // namespace tamrivo
