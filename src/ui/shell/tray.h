// A window's icon in the notification area, the events it raises on its window, and the
// pop-up menu made from the window's menu items. No Win32 types here.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "ui/engine/form.h"

namespace tamrivo {

// The argument of a window's tray event: what the mouse (or the keyboard) did on the icon.
// A double click gives kTrayClick, kTrayDoubleClick, then kTrayClick again.
enum : int32_t {
  kTrayClick = 1,        // left button released
  kTrayDoubleClick = 2,  // left button double-clicked
  kTrayMenuRequest = 3,  // right button released, or the context-menu key
};

// The shell names a window's icon by the window and this identifier, and reports mouse
// actions on it with this message (WM_APP + 100).
inline constexpr uint32_t kTrayIconId = 100;
inline constexpr uint32_t kTrayCallbackMessage = 32868;

// Shows the window's tray icon made from icon-file bytes, with a tip (at most 62 GBK bytes of
// it). The first call adds the icon, later ones replace image and tip in place; bytes that
// give no image remove it. Returns whether the shell now shows an icon for the window.
bool SetTrayIcon(const Form& window, std::span<const uint8_t> icon, const char* tip = nullptr);

// Shows the items under the window's menu item menuItem as a pop-up menu at the mouse position
// and returns when it has closed; the chosen item raises its selected event.
void PopUpTrayMenu(const Form& window, int32_t menuItem);

// The tip as the shell gets it: the first 62 bytes of the GBK text, without a lead byte whose
// second half the cut left behind.
std::wstring TrayTip(const char* tip);

// For the window layer, once before the first window: the tray takes the messages of its icons
// (the mouse notifications, raised as the window's tray event, and the shell's announcement
// that it has started again, which brings the icons back) and removes a window's icon when
// the window is destroyed, after its destroy event.
void ListenForTrayMessages();
// For the exit after a fatal error, where the windows are not destroyed: every icon leaves the
// notification area.
void RemoveTrayIcons();

}  // namespace tamrivo
