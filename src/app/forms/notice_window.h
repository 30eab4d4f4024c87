// NoticeWindow: a notice before the last minute, 30, 10 and 5 minutes before a schedule's
// action. Shown by the scheduler where the last warning shows, on top of every window and
// without taking the focus; it closes by itself after a while, by its close button, its close
// box or Esc, and when the warning comes up or its schedule stops or acts.
#pragma once

#include <cstdint>

#include "ui/engine/form.h"

namespace tamrivo {

extern const Form NoticeWindow;

// The controls in form order, with their kinds: the first lies on top; reversed, the order
// gives Tab. As MainWindow's list (main_window.h), it gives NoticeWindowControl,
// kNoticeWindowRows and a typed constant per control.
// clang-format off
#define TAMRIVO_NOTICE_WINDOW_CONTROLS(ROW) \
  ROW(NoticeTimer, Timer)                /* 时钟1: its time on screen */ \
  ROW(NoticeCloseButton, PushButton)     /* 按钮3: 关闭 */ \
  ROW(NoticePostponeButton, PushButton)  /* 按钮2: 推迟10分钟(&P) */ \
  ROW(NoticeCancelButton, PushButton)    /* 按钮1: 取消定时(&C) */ \
  ROW(NoticeLine, Label)                 /* 标签1: 将在 N 分钟后, the action and its time */
// clang-format on

TAMRIVO_FORM_CONTROLS(NoticeWindow, TAMRIVO_NOTICE_WINDOW_CONTROLS)

}  // namespace tamrivo
