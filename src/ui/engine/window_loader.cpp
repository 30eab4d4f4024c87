// LoadWindow: a form becomes a live window with its controls, icons and menu; created, moved
// and resized are raised; a modal loading holds the other windows disabled and runs its own
// loop until the window is gone.
#include <windows.h>

#include "ui/base/dpi.h"
#include "ui/base/text_encoding.h"
#include "ui/engine/control_kind.h"
#include "ui/engine/controls.h"
#include "ui/engine/menu.h"
#include "ui/engine/message_loop.h"
#include "ui/engine/window.h"
#include "ui/engine/window_icon.h"
#include "ui/engine/window_instance.h"
#include "ui/engine/window_proc.h"
#include "ui/engine/window_scale.h"

namespace tamrivo {
namespace {

void BringToFront(HWND hwnd) {
  if (IsIconic(hwnd)) {
    ShowWindow(hwnd, SW_RESTORE);
  } else {
    SetForegroundWindow(hwnd);
  }
}

// Disables every other program window, remembering whether it was enabled.
void DisableOtherWindows(WindowInstance& window) {
  for (HWND other : LoadedWindows()) {
    if (other == window.hwnd) continue;
    window.disabledWindows.push_back({other, IsWindowEnabled(other) != FALSE});
    EnableWindow(other, FALSE);
  }
}

// Runs until the window of that loading is gone; a quit request ends it early and is posted
// again for the loop outside. The window may also go inside a message sent from another thread,
// which is handled while the loop waits and leaves nothing in the queue: so it waits for any
// input, sent messages included, and looks for the window again after each.
void RunModalLoop(uint64_t serial) {
  MSG message;
  while (FindInstanceBySerial(serial)) {
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (!FindInstanceBySerial(serial)) break;
      MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
      continue;
    }
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    DispatchLoopMessage(message);
  }
}

// Made at the place and size of the system DPI, which is the DPI of most windows; one that
// comes up on a monitor of another scale is fitted to that one's at once.
HWND CreateNativeWindow(WindowInstance& window, HWND owner) {
  const Form& form = *window.form;
  const UINT expected = SystemDpi();
  const RECT place = FormWindowRect(form, expected);
  HWND hwnd =
      CreateWindowExW(WindowExStyleOf(form), kWindowClassName, WideFromGbk(form.title).c_str(),
                      WindowStyleOf(form), place.left, place.top, place.right - place.left,
                      place.bottom - place.top, owner, nullptr, GetModuleHandleW(nullptr), &window);
  if (!hwnd) return nullptr;
  window.dpi = WindowDpi(hwnd);
  if (window.dpi != expected) {
    const RECT fitted = FormWindowRect(form, window.dpi);
    SetWindowPos(hwnd, nullptr, fitted.left, fitted.top, fitted.right - fitted.left,
                 fitted.bottom - fitted.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return hwnd;
}

}  // namespace

bool LoadWindow(const Form& form, const Form* owner, bool modal) {
  if (WindowInstance* existing = FindInstance(form)) {
    if (existing->hwnd) BringToFront(existing->hwnd);
    return true;
  }
  HWND ownerWindow = nullptr;
  if (!modal && owner) {
    WindowInstance* ownerInstance = FindInstance(*owner);
    if (!ownerInstance || !ownerInstance->hwnd) return false;
    ownerWindow = ownerInstance->hwnd;
  }
  if (modal || (!ownerWindow && !form.inTaskbar)) ownerWindow = ServiceWindowHandle();
  // Without the kind table no control could be made: the layer has not been assembled.
  if (!HasControlKinds() || !RegisterWindowClass()) return false;

  WindowInstance& window = AddInstance(form);
  const uint64_t serial = window.serial;
  // Destroying the window on any failure below also frees its instance (WM_NCDESTROY).
  UniqueWindow native(CreateNativeWindow(window, ownerWindow));
  if (!native) {
    if (WindowInstance* left = FindInstanceBySerial(serial)) RemoveInstance(*left);
    return false;
  }
  SetWindowIcons(window);
  window.menuBar = BuildMenuBar(form);
  if (window.menuBar) SetMenu(window.hwnd, window.menuBar.get());
  if (!CreateControls(window)) return false;
  ShowVisibleControls(window);
  native.release();  // from here the window lives until it is destroyed

  // The handlers may destroy the window (in a nested loop): look it up after each event.
  RECT place{};
  GetWindowRect(window.hwnd, &place);
  window.reportedPlace = {place.left, place.top};
  window.reportedSize = {place.right - place.left, place.bottom - place.top};
  RaiseEvent(form, kWindowItself, kCreated);
  if (!FindInstanceBySerial(serial)) return true;
  RaiseEvent(form, kWindowItself, kMoved);
  if (!FindInstanceBySerial(serial)) return true;
  RaiseEvent(form, kWindowItself, kResized);
  WindowInstance* loaded = FindInstanceBySerial(serial);
  if (!loaded) return true;
  loaded->loading = false;

  if (modal) {
    ShowWindow(loaded->hwnd, SW_SHOWNORMAL);
    DisableOtherWindows(*loaded);
    RunModalLoop(serial);
    if (WindowInstance* still = FindInstanceBySerial(serial)) RestoreDisabledWindows(*still);
    return true;
  }
  if (form.visible) {
    ShowWindow(loaded->hwnd, FirstShowCommand(form));
  } else {
    loaded->firstShowPending = true;
  }
  return true;
}

}  // namespace tamrivo
