#include "ui/engine/message_loop.h"

#include <windows.h>

#include "ui/engine/control_kind.h"
#include "ui/engine/keyboard.h"
#include "ui/engine/window_instance.h"

namespace tamrivo {
namespace {

// A key message offered first to the kind of the control that has the focus (a web view takes
// its page's accelerators and Tab inside the page); true when it took the message.
bool OfferedToFocusedControl(const MSG& message) {
  HWND focus = GetFocus();
  WindowInstance* window = FindInstance(focus);
  const int32_t index = window ? window->ControlIndexOf(focus) : -1;
  if (index < 0) return false;
  ControlInstance& control = window->controls[static_cast<std::size_t>(index)];
  const auto offerKey = KindTraits(control.kind()).offerKey;
  return offerKey && offerKey(control, message);
}

}  // namespace

void DispatchLoopMessage(const MSG& message) {
  // What the focused control leaves goes on to the window's keyboard rules. Mouse messages, the
  // most frequent ones, need no such offer: the control's window gets them directly.
  if (message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST &&
      OfferedToFocusedControl(message))
    return;
  if (HandleWindowKeyboard(message)) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

void RunMessageLoop() {
  SetMessageLoopRunning(true);
  if (AnyWindowLoaded()) {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchLoopMessage(message);
  }
  // Once the loop is over, closing windows no longer asks it to end.
  SetMessageLoopRunning(false);
}

}  // namespace tamrivo
