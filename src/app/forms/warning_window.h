// WarningWindow: the last warning before a schedule's action. Shown by the scheduler while the
// action is a minute or less away, on top of every window and without taking the focus; it has
// no close box, and only its two buttons or the action end it.
#pragma once

#include <cstdint>

#include "ui/engine/form.h"

namespace tamrivo {

extern const Form WarningWindow;

// The controls in form order, with their kinds: the first lies on top; reversed, the order
// gives Tab. As MainWindow's list (main_window.h), it gives WarningWindowControl,
// kWarningWindowRows and a typed constant per control.
// clang-format off
#define TAMRIVO_WARNING_WINDOW_CONTROLS(ROW) \
  ROW(PostponeButton, PushButton)  /* 按钮2: 推迟10分钟(&P) */ \
  ROW(CancelButton, PushButton)    /* 按钮1: 取消定时(&C) */ \
  ROW(WarningLine, Label)          /* 标签1: 将在 N 秒后 and the action */
// clang-format on

TAMRIVO_FORM_CONTROLS(WarningWindow, TAMRIVO_WARNING_WINDOW_CONTROLS)

}  // namespace tamrivo
