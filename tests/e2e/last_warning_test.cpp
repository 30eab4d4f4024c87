// The last warning of the finished program, driven from outside: it comes up with a short
// countdown without taking the activation, stays on top without a close box, ignores Alt+F4,
// and its buttons postpone and cancel the schedule.
#include "program_fixture.h"

#include "app/forms/warning_window.h"

namespace tamrivo::e2e {
namespace {

constexpr wchar_t kWarningTitle[] = L"Tamrivo 提醒";

class LastWarningTest : public ProgramTest {
 protected:
  // A countdown of 50 seconds: its warning is due from the press, its action far enough away.
  void StartShortCountdown() {
    PickItem(Control(UnitCombo), 2);  // 秒后
    SendMessageW(Control(CountEdit), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"50"));
    SendMessageW(Control(StartStopButton), BM_CLICK, 0, 0);
    ASSERT_EQ(TextOf(Control(StartStopButton)), L"停止定时器(&D)");
  }
  HWND WaitForWarning() { return WaitForWindow(kWarningTitle, 10000); }
  bool WarningGone() {
    return WaitUntil([&] { return !FindProcessWindow(app_.id(), nullptr, kWarningTitle); });
  }
};

TEST_F(LastWarningTest,
       ComesUpOnTopWithoutTheActivationIgnoresAltF4AndItsButtonsPostponeAndCancel) {
  SetForegroundWindow(window_);
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == window_; }));
  const ULONGLONG pressed = GetTickCount64();
  StartShortCountdown();
  HWND warning = WaitForWarning();
  ASSERT_TRUE(warning) << "no warning";
  const std::wstring line = TextOf(FindControl(warning, WarningLine));
  const auto sincePress = static_cast<int>((GetTickCount64() - pressed + 999) / 1000);
  EXPECT_TRUE(line.starts_with(L"将在 ") && line.ends_with(L" 秒后关机")) << line;
  // The action is due 52 seconds after the press (the amount, and two ticks). The warning may
  // name an earlier look's number, never fewer seconds than are really left, however long the
  // warning took to come up.
  EXPECT_LE(WarningSeconds(line), 52) << line;
  EXPECT_GE(WarningSeconds(line), 52 - sincePress - 1)
      << line << ", " << sincePress << " s after the press";
  EXPECT_TRUE(GetWindowLongPtrW(warning, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_FALSE(GetWindowLongPtrW(warning, GWL_STYLE) & WS_SYSMENU) << "a close box";
  // Painted once more: the program has handled everything its showing set going, input and
  // activation included, so the activation can only be where the show left it.
  ASSERT_TRUE(WaitForPaint(warning)) << "the warning was not painted again";
  EXPECT_EQ(GetForegroundWindow(), window_) << "the warning took the activation";

  SetForegroundWindow(warning);
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == warning; }));
  PressAltWith(VK_F4);
  ASSERT_TRUE(WaitForPostedMessages(Control(CountEdit))) << "no answer";
  EXPECT_TRUE(IsWindowVisible(warning)) << "Alt+F4 closed it";

  SendMessageW(FindControl(warning, PostponeButton), BM_CLICK, 0, 0);
  EXPECT_TRUE(WarningGone()) << "Postpone left it open";
  // The line shows the postponed moment from the next tick of the one-second timer on, and no
  // message tells the driver that the tick has come: so it waits for the line itself, for as
  // long as twenty ticks, which only a program that stopped ticking lets pass.
  EXPECT_TRUE(
      WaitUntil([&] { return RemainingSeconds(TextOf(Control(RemainingEdit))) > 600; }, 20000))
      << TextOf(Control(RemainingEdit));
  EXPECT_EQ(TextOf(Control(StartStopButton)), L"停止定时器(&D)");

  // Stopped with the button, and started again: the warning is back, and Cancel stops it.
  SendMessageW(Control(StartStopButton), BM_CLICK, 0, 0);
  EXPECT_EQ(TextOf(Control(RemainingEdit)), L"定时器已停止");
  StartShortCountdown();
  warning = WaitForWarning();
  ASSERT_TRUE(warning) << "no warning the second time";
  SendMessageW(FindControl(warning, CancelButton), BM_CLICK, 0, 0);
  EXPECT_TRUE(WarningGone()) << "Cancel left it open";
  EXPECT_EQ(TextOf(Control(StartStopButton)), L"启动定时器(&E)");
  EXPECT_EQ(TextOf(Control(RemainingEdit)), L"定时器已停止");
  EXPECT_TRUE(app_.Running());
}

// It stays while MainWindow is in the tray, and Exit still ends the program with it up.
TEST_F(LastWarningTest, ShowsWhileMainWindowIsHiddenInTheTrayAndExitStillEndsTheProgram) {
  StartShortCountdown();
  ASSERT_TRUE(WaitForWarning()) << "no warning";
  CloseWithCloseBox();
  ExpectClosedToTray();
  EXPECT_TRUE(FindProcessWindow(app_.id(), nullptr, kWarningTitle))
      << "the warning went with MainWindow";
  EXPECT_FALSE(IsWindowVisible(window_));
  ChooseFromTrayMenu('X');
  std::optional<DWORD> code = app_.WaitForExit(5000);
  ASSERT_TRUE(code) << "still running after Exit";
  EXPECT_EQ(*code, 0u);
}

}  // namespace
}  // namespace tamrivo::e2e
