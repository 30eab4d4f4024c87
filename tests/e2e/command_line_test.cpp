// The command line of the finished program, and one Tamrivo per session: later starts hand
// their command to the Tamrivo that runs and end with an exit code; a wrong line is shown and
// changes nothing; WM_COPYDATA that is not such a command changes nothing either.
#include <cmath>
#include <cstring>

#include "program_fixture.h"
#include "ui/shell/single_instance.h"

namespace tamrivo::e2e {
namespace {

// A later start of the shipped program with the arguments: its exit code, or nothing when it
// did not end within the time.
std::optional<DWORD> StartAgain(const std::wstring& arguments, DWORD timeout = 20000) {
  ChildProcess later;
  if (!later.Start(ProgramOf(Build::Shipped), arguments)) return std::nullopt;
  return later.WaitForExit(timeout);
}

// Seconds from now to the next 00:30 of the local clock.
int SecondsToHalfPastMidnight() {
  SYSTEMTIME now = {};
  GetLocalTime(&now);
  const int since = now.wHour * 3600 + now.wMinute * 60 + now.wSecond;
  const int target = 30 * 60;
  return target > since ? target - since : 86400 - since + target;
}

using CommandLineTest = ProgramTest;

TEST_F(CommandLineTest, LaterStartsHandTheirCommandToTheRunningTamrivoWithOneTrayIcon) {
  CloseWithCloseBox();
  ExpectClosedToTray();

  EXPECT_EQ(StartAgain(L"shutdown in 90m"), std::optional<DWORD>(0));
  EXPECT_EQ(TextOf(Control(CountEdit)), L"90");
  EXPECT_EQ(TextOf(Control(UnitCombo)), L"分钟后");
  EXPECT_EQ(TextOf(Control(StartStopButton)), L"停止定时器(&D)");
  EXPECT_FALSE(IsWindowVisible(window_)) << "a command leaves the window in the tray";
  EXPECT_EQ(TrayIconCount(), 1);

  // Another command replaces the schedule: 00:30 is the half hour after midnight.
  EXPECT_EQ(StartAgain(L"LOGOFF at ００:30"), std::optional<DWORD>(0));
  EXPECT_EQ(TextOf(Control(ActionCombo)), L"注销");
  EXPECT_EQ(TextOf(Control(HourEdit)), L"12");
  EXPECT_EQ(TextOf(Control(MinuteEdit)), L"30");
  EXPECT_EQ(TextOf(Control(HalfDayCombo)), L"下午");
  EXPECT_EQ(SendMessageW(Control(AtTimeRadio), BM_GETCHECK, 0, 0), BST_CHECKED);
  int shown = -1;
  EXPECT_TRUE(WaitUntil(
      [&] {
        shown = RemainingSeconds(TextOf(Control(RemainingEdit)));
        return std::abs(shown - SecondsToHalfPastMidnight()) <= 2;
      },
      10000))
      << shown << " shown, " << SecondsToHalfPastMidnight() << " to 00:30";

  EXPECT_EQ(StartAgain(L"cancel"), std::optional<DWORD>(0));
  EXPECT_EQ(TextOf(Control(StartStopButton)), L"启动定时器(&E)");
  EXPECT_EQ(TextOf(Control(RemainingEdit)), L"定时器已停止");
  EXPECT_FALSE(IsWindowVisible(window_));

  // A bare start shows the hidden window, as a double click on the icon would.
  EXPECT_EQ(StartAgain(L""), std::optional<DWORD>(0));
  EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(window_) != FALSE; }));
  EXPECT_EQ(TrayIconCount(), 1);
  EXPECT_TRUE(app_.Running());
}

// Started from the desktop, with no console and nothing redirected, a wrong line is told in a box.
TEST_F(CommandLineTest, AWrongLineShowsWhatIsWrongEndsWithTwoAndChangesNothing) {
  ChildProcess later;
  ASSERT_TRUE(later.StartWithoutStreams(ProgramOf(Build::Shipped), L"shutdown in 0s"));
  const std::optional<MessageBoxView> box = WaitForMessageBox(later.id(), L"Tamrivo", 20000);
  ASSERT_TRUE(box) << "no message box";
  EXPECT_NE(box->text.find(L"“0s”"), std::wstring::npos) << box->text.size();
  EXPECT_NE(box->text.find(L"用法："), std::wstring::npos);
  EXPECT_TRUE(PressOk(*box));
  EXPECT_EQ(later.WaitForExit(10000), std::optional<DWORD>(2));
  EXPECT_EQ(TextOf(Control(StartStopButton)), L"启动定时器(&E)");
  EXPECT_EQ(TextOf(Control(RemainingEdit)), L"定时器已停止");
  EXPECT_EQ(TextOf(Control(CountEdit)), L"1");
  EXPECT_EQ(TrayIconCount(), 0);
}

// A modal window runs its own message loop, which still takes the command.
TEST_F(CommandLineTest, ACommandArrivingWhileAboutWindowIsOpenIsApplied) {
  PostMessageW(Control(AboutButton), BM_CLICK, 0, 0);
  HWND about = WaitForAbout();
  ASSERT_TRUE(about) << "no AboutWindow";
  EXPECT_EQ(StartAgain(L"standby in 45m"), std::optional<DWORD>(0));
  EXPECT_EQ(TextOf(Control(CountEdit)), L"45");
  EXPECT_EQ(TextOf(Control(StartStopButton)), L"停止定时器(&D)");
  CloseAbout(about);
  EXPECT_TRUE(app_.Running());
}

// A bare start while AboutWindow is open shows MainWindow from the tray and keeps AboutWindow,
// which must be answered first, in front of it.
TEST_F(CommandLineTest, ABareStartWithAboutWindowOpenShowsMainWindowBehindIt) {
  CloseWithCloseBox();
  ExpectClosedToTray();
  HWND about = OpenAboutFromTheTray();
  ASSERT_TRUE(about) << "no AboutWindow";
  EXPECT_EQ(StartAgain(L""), std::optional<DWORD>(0));
  EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(window_) != FALSE; }));
  EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == about; }))
      << "AboutWindow is not in front";
  CloseAbout(about);
  EXPECT_TRUE(app_.Running());
}

// A countdown of 45 s in the layout of a handed-over command, as another program might send it.
struct Wire : WireCommand {
  Wire() : WireCommand{.kind = 1, .action = 1, .amount = 45, .unit = 1} {}
};

TEST_F(CommandLineTest, MalformedCommandsFromAnotherProgramChangeNothing) {
  auto send = [&](ULONG_PTR marker, const Wire& wire, DWORD size) {
    COPYDATASTRUCT copy{.dwData = marker, .cbData = size, .lpData = const_cast<Wire*>(&wire)};
    DWORD_PTR answer = 99;
    SendMessageTimeoutW(window_, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy), SMTO_NORMAL, 5000,
                        &answer);
    return answer;
  };
  Wire zero;
  zero.amount = 0;
  Wire action;
  action.action = 7;
  Wire hour;
  hour.kind = 2;
  hour.hour = 24;
  EXPECT_EQ(send(kCommandMarker, Wire{}, sizeof(Wire) - 4), 0u);
  EXPECT_EQ(send(1, Wire{}, sizeof(Wire)), 0u);
  EXPECT_EQ(send(kCommandMarker, zero, sizeof(Wire)), 0u);
  EXPECT_EQ(send(kCommandMarker, action, sizeof(Wire)), 0u);
  EXPECT_EQ(send(kCommandMarker, hour, sizeof(Wire)), 0u);
  EXPECT_TRUE(app_.Running());
  EXPECT_EQ(TextOf(Control(StartStopButton)), L"启动定时器(&E)");
  EXPECT_FALSE(FindProcessWindow(app_.id(), nullptr, L"Tamrivo 提醒")) << "the last warning";
}

// Without a Tamrivo: cancel has nothing to cancel and opens no window; a command starts a
// Tamrivo of its own with the schedule running, and ends.
TEST(CommandLineFirstStart, CancelWithoutTamrivoEndsWithOneAndAFirstCommandStartsItsSchedule) {
  GetDesktopWindow();
  ChildProcess cancel;
  ASSERT_TRUE(cancel.Start(ProgramOf(Build::Shipped), L"cancel"));
  EXPECT_EQ(cancel.WaitForExit(20000), std::optional<DWORD>(1));
  EXPECT_FALSE(FindWindowW(nullptr, kTitle));

  ChildProcess first;
  ASSERT_TRUE(first.Start(ProgramOf(Build::Shipped), L"hibernate in 2h"));
  EXPECT_EQ(first.WaitForExit(20000), std::optional<DWORD>(0));
  HWND window = FindWindowW(nullptr, kTitle);
  ASSERT_TRUE(window);
  DWORD resident = 0;
  GetWindowThreadProcessId(window, &resident);
  EXPECT_NE(resident, first.id());
  EXPECT_EQ(TextOf(FindControl(window, StartStopButton)), L"停止定时器(&D)");
  EXPECT_EQ(TextOf(FindControl(window, CountEdit)), L"2");
  EXPECT_EQ(TextOf(FindControl(window, UnitCombo)), L"小时后");
  EXPECT_EQ(TextOf(FindControl(window, ActionCombo)), L"冬眠");
  EXPECT_EQ(TrayIconCount(), 0);
  if (HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, resident)) {
    TerminateProcess(process, 99);
    WaitForSingleObject(process, 5000);
    CloseHandle(process);
  }
}

}  // namespace
}  // namespace tamrivo::e2e
