// The last warning on the real windows: when WarningWindow shows and what it says, how it shows
// (on top, without the focus, also with MainWindow in the tray), its two buttons, the two
// schedules, and what cannot close it. The schedule clock moves one second before each tick.
#include <windows.h>

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "app/fields.h"
#include "app/forms/warning_window.h"
#include "app/scheduler.h"
#include "main_window_support.h"
#include "message_box_closer.h"
#include "shell_stand_in.h"
#include "ui/engine/window.h"
#include "ui_support.h"

namespace tamrivo::test {
namespace {

constexpr char kCaption[] = "Tamrivo 提醒";

HWND WarningHandle() { return NativeWindow(WarningWindow); }

// One second on both clocks, then a tick of each running timer.
void Second() {
  PassSecond();
  for (TimerControl timer : {TimerControl(CountdownTimer), TimerControl(AtTimeTimer)}) {
    if (Period(timer) != 0) Tick(timer);
  }
}

void StartCountdown(const char* seconds) {
  ChooseMode(CountdownRadio);
  Type(CountEdit, seconds);
  Select(UnitCombo, 2);  // 秒后
  Press();
}

void Click(WarningWindowControl button) {
  SendMessageW(ControlWindow(WarningWindow, button), BM_CLICK, 0, 0);
}

// What the warning said while the power call was being made.
std::string g_warningAtTheCall;
BOOL WINAPI NoteWarningAndLogOff(UINT, DWORD) {
  g_warningAtTheCall = Warning();
  PowerRequests().push_back({.kind = PowerRequest::Kind::ExitWindows});
  return TRUE;
}

using LastWarningTest = MainWindowTest;

TEST_F(LastWarningTest, ShowsAMinuteBeforeTheActionAndCountsDownToIt) {
  StartCountdown("120");
  for (int i = 0; i < 60; ++i) Second();
  EXPECT_EQ(Warning(), "") << "the line shows 61 s";
  Second();
  EXPECT_EQ(Warning(), "将在 60 秒后关机");
  EXPECT_EQ(Text(RemainingEdit), Line(60)) << "the line and the warning show one number";

  // The action named is the one selected now.
  Select(ActionCombo, 2);
  Second();
  EXPECT_EQ(Warning(), "将在 59 秒后注销");

  PowerCalls calls = RecordingPowerCalls();
  calls.exitWindowsEx = NoteWarningAndLogOff;
  ScopedPowerCalls noting(calls);
  g_warningAtTheCall = "not called";
  for (int i = 0; i < 59; ++i) Second();
  EXPECT_EQ(Warning(), "将在 0 秒后注销") << "the last second, as the line shows it";
  EXPECT_EQ(Text(RemainingEdit), Line(0));
  EXPECT_TRUE(PowerRequests().empty());
  Second();
  EXPECT_EQ(PowerRequests().size(), 1u);
  EXPECT_EQ(g_warningAtTheCall, "") << "the warning closes before the call";
}

TEST_F(LastWarningTest, ShowsOnTopByTheNotificationAreaWithoutTakingTheFocus) {
  Activate(MainWindow);
  const int32_t focused = FocusedControl(MainWindow);
  StartCountdown("50");
  HWND warning = WarningHandle();
  ASSERT_TRUE(warning);
  ExpectShownInTheCornerWithoutTheFocus(warning, focused);
  EXPECT_EQ(Bytes(GetControlProperty(WarningWindow, kText)), kCaption);
  EXPECT_FALSE(GetWindowLongPtrW(warning, GWL_STYLE) & WS_SYSMENU) << "a close box";
}

TEST_F(LastWarningTest, AScheduleShorterThanAMinuteWarnsFromThePressEvenWithMainWindowInTheTray) {
  SetShown(MainWindow, false);
  StartCountdown("30");
  EXPECT_EQ(Warning(), "将在 31 秒后关机");
  EXPECT_TRUE(IsWindowVisible(WarningHandle()));
  EXPECT_FALSE(IsWindowVisible(NativeWindow(MainWindow)));
  Second();
  EXPECT_EQ(Warning(), "将在 30 秒后关机");
  EXPECT_EQ(Text(RemainingEdit), Line(30));
}

TEST_F(LastWarningTest, CancelStopsTheScheduleAsAStopPressDoesAndAStopPressClosesIt) {
  StartCountdown("30");
  Second();
  Click(CancelButton);
  EXPECT_EQ(Period(CountdownTimer), 0);
  EXPECT_EQ(Caption(), "启动定时器(&E)");
  EXPECT_EQ(Text(RemainingEdit), "定时器已停止");
  EXPECT_EQ(Warning(), "");
  for (int i = 0; i < 40; ++i) Second();
  EXPECT_TRUE(PowerRequests().empty());

  // A stop by StartStopButton closes it too.
  Press();
  EXPECT_EQ(Warning(), "将在 31 秒后关机");
  Press();
  EXPECT_EQ(Period(CountdownTimer), 0);
  EXPECT_EQ(Warning(), "");
}

TEST_F(LastWarningTest, PostponeAddsTenMinutesAndTheWarningComesBackAMinuteBefore) {
  StartCountdown("30");
  Second();
  Click(PostponeButton);
  EXPECT_EQ(Warning(), "");
  EXPECT_EQ(Period(CountdownTimer), 1000);
  Second();
  EXPECT_EQ(Text(RemainingEdit), Line(629));
  int32_t seconds = 2;
  for (; Warning().empty() && seconds < 700; ++seconds) Second();
  EXPECT_EQ(seconds, 571) << "the warning came back after " << seconds << " s";
  EXPECT_EQ(Warning(), "将在 60 秒后关机");
  for (; PowerRequests().empty() && seconds < 700; ++seconds) Second();
  EXPECT_EQ(seconds, 632) << "the action came after " << seconds << " s, not 32 + 600";
}

// With both modes running the warning speaks for the one due first, and its buttons act on that
// one alone.
TEST_F(LastWarningTest, WithTwoSchedulesTheWarningSpeaksAndActsForTheOneDueFirst) {
  StartCountdown("100");
  ChooseMode(AtTimeRadio);
  Type(HourEdit, "10");
  Type(MinuteEdit, "1");  // 60 s from the clock's 10:00:00
  Press();
  EXPECT_EQ(Warning(), "");
  Second();
  EXPECT_EQ(Warning(), "将在 60 秒后关机") << "for at-time mode, due 62 s after the press";

  Click(CancelButton);
  EXPECT_EQ(Period(AtTimeTimer), 0);
  EXPECT_EQ(Period(CountdownTimer), 1000);
  int32_t seconds = 1;
  for (; Warning().empty() && seconds < 200; ++seconds) Second();
  EXPECT_EQ(seconds, 41);
  EXPECT_EQ(Warning(), "将在 60 秒后关机") << "now for the countdown, due 102 s after the press";
  Click(PostponeButton);
  EXPECT_EQ(Period(CountdownTimer), 1000);
  EXPECT_EQ(Target(ScheduleMode::Countdown), 700);
}

TEST_F(LastWarningTest, NeitherAltF4NorACloseRequestNorAModalWindowEndsIt) {
  StartCountdown("50");
  Activate(WarningWindow);
  PressKeys({VK_MENU, VK_F4});
  PostMessageW(WarningHandle(), WM_CLOSE, 0, 0);
  PostMessageW(WarningHandle(), WM_SYSCOMMAND, SC_CLOSE, 0);
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_NE(Warning(), "");
  EXPECT_EQ(Period(CountdownTimer), 1000);

  // A message box or a modal window disables every window of the program; the warning's buttons
  // come back at the next look.
  EnableWindow(NativeWindow(MainWindow), FALSE);
  EnableWindow(WarningHandle(), FALSE);
  Second();
  EXPECT_TRUE(IsWindowEnabled(WarningHandle()));
  EXPECT_FALSE(IsWindowEnabled(NativeWindow(MainWindow)));

  // Its access keys, when it is the active window.
  Activate(WarningWindow);
  PressKeys({VK_MENU, 'P'});
  EXPECT_EQ(Warning(), "");
  EXPECT_EQ(Target(ScheduleMode::Countdown), 650);
  EnableWindow(NativeWindow(MainWindow), TRUE);
}

// Windows asks a program's top-level windows in turn whether the session may end and stops at
// the first refusal. Asked first, the warning lets the question go on; MainWindow, asked next,
// gives the program's answer: its message, the icon in the tray, the window hidden, and no.
TEST_F(LastWarningTest, ASessionEndAskedOfTheWarningFirstGetsTheProgramsAnswerFromMainWindow) {
  StartCountdown("50");
  ASSERT_TRUE(WarningHandle());
  StandInShell shell;
  MessageBoxCloser user(L"信息：");
  EXPECT_EQ(SendMessageW(WarningHandle(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE)
      << "the warning refused on the program's behalf, without its message";
  EXPECT_EQ(user.answered(), 0);
  EXPECT_TRUE(IsWindowVisible(NativeWindow(MainWindow)));

  EXPECT_EQ(SendMessageW(NativeWindow(MainWindow), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF),
            FALSE);
  ASSERT_EQ(user.answered(), 1);
  EXPECT_EQ(user.seen()[0].text, L"程序将会缩小到托盘\r\n要退出请在托盘图标处右键选择");
  EXPECT_FALSE(IsWindowVisible(NativeWindow(MainWindow)));
  EXPECT_EQ(shell.requests().size(), 1u) << "the tray icon";
  EXPECT_NE(Warning(), "") << "the schedule and its warning go on";
  EXPECT_EQ(Period(CountdownTimer), 1000);
}

}  // namespace
}  // namespace tamrivo::test
