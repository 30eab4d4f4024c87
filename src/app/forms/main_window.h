// MainWindow: the program's start-up window and its only working surface.
#pragma once

#include <cstdint>

#include "ui/engine/form.h"

namespace tamrivo {

extern const Form MainWindow;

// The controls in form order, with their kinds: the first lies on top; reversed, the order
// gives Tab. The list gives MainWindowControl (the indices), kMainWindowRows (which the form's
// records are checked against when it compiles, so a record out of its place or of another
// kind fails the build) and a typed constant per control: CountEdit is an edit box, and only
// an edit box's properties compile for it.
// clang-format off
#define TAMRIVO_MAIN_WINDOW_CONTROLS(ROW) \
  ROW(AdView, WebView)              /* 超文本浏览框1 */ \
  ROW(AboutButton, PushButton)      /* 按钮5 */ \
  ROW(AtTimeTimer, Timer)           /* 时钟3 */ \
  ROW(CountdownTimer, Timer)        /* 时钟2 */ \
  ROW(MinuteLabel, Label)           /* 标签4 */ \
  ROW(NowEdit, EditBox)             /* 编辑框6 */ \
  ROW(ClockTimer, Timer)            /* 时钟1 */ \
  ROW(MinuteSpinner, Spinner)       /* 调节器3 */ \
  ROW(FlashCheck, CheckBox)         /* 选择框2 */ \
  ROW(MinuteEdit, EditBox)          /* 编辑框4 */ \
  ROW(HourLabel, Label)             /* 标签2 */ \
  ROW(HourSpinner, Spinner)         /* 调节器2 */ \
  ROW(HalfDayCombo, ComboBox)       /* 组合框3 */ \
  ROW(HourEdit, EditBox)            /* 编辑框3 */ \
  ROW(AtTimeRadio, RadioButton)     /* 单选框2 */ \
  ROW(UnitCombo, ComboBox)          /* 组合框2 */ \
  ROW(CountSpinner, Spinner)        /* 调节器1 */ \
  ROW(CountEdit, EditBox)           /* 编辑框2 */ \
  ROW(CountdownRadio, RadioButton)  /* 单选框1 */ \
  ROW(ActionCombo, ComboBox)        /* 组合框1 */ \
  ROW(ActionLabel, Label)           /* 标签1 */ \
  ROW(RemainingEdit, EditBox)       /* 编辑框1 */ \
  ROW(StartStopButton, PushButton)  /* 按钮1 */ \
  ROW(ConfigGroup, GroupBox)        /* 分组框1 */ \
  ROW(RemainingGroup, GroupBox)     /* 分组框2 */
// clang-format on

TAMRIVO_FORM_CONTROLS(MainWindow, TAMRIVO_MAIN_WINDOW_CONTROLS)

// The window's menu items, in order. TrayMenu is a hidden top-level item: no menu bar, its
// items are the tray icon's pop-up menu.
// clang-format off
#define TAMRIVO_MAIN_WINDOW_MENU(ROW) \
  ROW(TrayMenu) \
  ROW(ExitItem) \
  ROW(TrayMenuSeparator) \
  ROW(AboutItem)
// clang-format on

enum MainWindowMenuItem : int32_t {
#define TAMRIVO_ENUMERATOR(name) name,
  TAMRIVO_MAIN_WINDOW_MENU(TAMRIVO_ENUMERATOR)
#undef TAMRIVO_ENUMERATOR
      kMainWindowMenuItemCount
};

}  // namespace tamrivo
