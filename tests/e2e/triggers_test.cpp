// Triggers of the finished program, given on the command line: the end of programs the test
// starts (suspended copies of countdown_driver.exe, which run until they are ended) and a
// spell without input. Each test cancels the trigger well before its action would come.
#include <string>

#include "program_fixture.h"

#include "app/forms/warning_window.h"
#include "suspended_process.h"

namespace tamrivo::e2e {
namespace {

constexpr wchar_t kWarningTitle[] = L"Tamrivo 提醒";

// A program that runs until the test ends it.
class WaitedProgram : public test::SuspendedProcess {
 public:
  WaitedProgram() : SuspendedProcess(DriverDirectory() + L"\\countdown_driver.exe") {}
};

class TriggerTest : public ProgramTest {
 protected:
  std::optional<DWORD> Start(const std::wstring& arguments) {
    ChildProcess later;
    if (!later.Start(ProgramOf(Build::Shipped), arguments)) return std::nullopt;
    return later.WaitForExit(20000);
  }
  HWND Warning() const { return FindProcessWindow(app_.id(), nullptr, kWarningTitle); }
  HWND WaitForWarning(DWORD timeout) {
    HWND warning = nullptr;
    WaitUntil([&] { return (warning = Warning()) != nullptr; }, timeout);
    return warning;
  }
  std::wstring Line() const { return TextOf(Control(RemainingEdit)); }
  // The warning up with one number on both: true once the line shows the warning's number.
  bool OneNumber(HWND warning) {
    return WaitUntil([&] {
      const int shown = WarningSeconds(TextOf(FindControl(warning, WarningLine)));
      return shown >= 0 && RemainingSeconds(Line()) == shown;
    });
  }
};

TEST_F(TriggerTest, AProcessTriggerWarnsWhenTheProgramEndsAndCancelStopsIt) {
  WaitedProgram program;
  ASSERT_NE(program.id(), 0u);
  ASSERT_EQ(Start(L"restart after " + std::to_wstring(program.id())), std::optional<DWORD>(0));
  EXPECT_EQ(Line(), L"等待 countdown_driver.exe 结束");
  EXPECT_EQ(TextOf(Control(StartStopButton)), L"停止定时器(&D)");
  EXPECT_EQ(TextOf(Control(ActionCombo)), L"重启");
  Sleep(1500);
  EXPECT_FALSE(Warning()) << "a warning while the program runs";

  program.End();
  HWND warning = WaitForWarning(2000);
  ASSERT_TRUE(warning) << "no warning within 2 s of the program's end";
  const int shown = WarningSeconds(TextOf(FindControl(warning, WarningLine)));
  EXPECT_GE(shown, 58);
  EXPECT_LE(shown, 60);
  EXPECT_TRUE(OneNumber(warning)) << TextOf(FindControl(warning, WarningLine)) << " / " << Line();

  EXPECT_EQ(Start(L"cancel"), std::optional<DWORD>(0));
  EXPECT_TRUE(WaitUntil([&] { return !Warning(); }));
  EXPECT_EQ(TextOf(Control(StartStopButton)), L"启动定时器(&E)");
  EXPECT_EQ(Start(L"cancel"), std::optional<DWORD>(1));
}

TEST_F(TriggerTest, ANamedTriggerWaitsForEveryProgramOfTheName) {
  WaitedProgram first, second;
  ASSERT_EQ(Start(L"shutdown after COUNTDOWN_DRIVER.EXE"), std::optional<DWORD>(0));
  EXPECT_EQ(Line(), L"等待 COUNTDOWN_DRIVER.EXE 结束");
  first.End();
  Sleep(2000);
  EXPECT_FALSE(Warning()) << "a warning while one of the two still runs";
  second.End();
  EXPECT_TRUE(WaitForWarning(2000)) << "no warning within 2 s of the last one's end";
  EXPECT_EQ(Start(L"cancel"), std::optional<DWORD>(0));
}

// Nobody touches the keys or the mouse of the test's display: the warning comes after about
// the amount; input while it is up takes it away and the wait starts again.
TEST_F(TriggerTest, AnIdleTriggerWarnsAfterItsAmountAndInputTakesTheWarningAway) {
  ASSERT_EQ(Start(L"logoff after idle 20s"), std::optional<DWORD>(0));
  EXPECT_EQ(Line(), L"等待 20 秒无操作");
  const ULONGLONG started = GetTickCount64();
  HWND warning = WaitForWarning(40000);
  ASSERT_TRUE(warning) << "no warning";
  EXPECT_GE(GetTickCount64() - started, 19000u);
  EXPECT_TRUE(OneNumber(warning));

  INPUT move{.type = INPUT_MOUSE};
  move.mi = {.dx = 3, .dy = 3, .dwFlags = MOUSEEVENTF_MOVE};
  ASSERT_EQ(SendInput(1, &move, sizeof move), 1u);
  EXPECT_TRUE(WaitUntil([&] { return !Warning(); }, 3000)) << "the warning stayed";
  EXPECT_EQ(Line(), L"等待 20 秒无操作");
  EXPECT_EQ(TextOf(Control(StartStopButton)), L"停止定时器(&D)");
  EXPECT_EQ(Start(L"cancel"), std::optional<DWORD>(0));
}

TEST_F(TriggerTest, AProgramThatDoesNotRunIsAWrongLineAndChangesNothing) {
  WaitedProgram gone;
  const DWORD id = gone.id();
  gone.End();
  // The start's words go to the driver's own output, which Wine hands every child.
  EXPECT_EQ(Start(L"shutdown after " + std::to_wstring(id)), std::optional<DWORD>(2));
  EXPECT_EQ(Start(L"shutdown after no_such_program.exe"), std::optional<DWORD>(2));
  EXPECT_EQ(TextOf(Control(StartStopButton)), L"启动定时器(&E)");
  EXPECT_EQ(Line(), L"定时器已停止");
}

// Tamrivo does not end while it waits, so a trigger on it would never come: its own name is
// refused by the start, which is the same program, and the running Tamrivo's id by that
// Tamrivo, which alone knows it is its own. Either way the countdown that runs runs on.
TEST_F(TriggerTest, ATriggerOnTamrivoItselfIsAWrongLineAndChangesNothing) {
  ASSERT_EQ(Start(L"shutdown in 2h"), std::optional<DWORD>(0));
  ASSERT_TRUE(WaitUntil([&] { return RemainingSeconds(Line()) > 0; }));
  for (const std::wstring& program :
       {std::wstring(L"tamrivo.exe"), std::wstring(L"TamRivo.EXE"), std::to_wstring(app_.id())}) {
    SCOPED_TRACE(testing::PrintToString(program));
    EXPECT_EQ(Start(L"standby after " + program), std::optional<DWORD>(2));
    EXPECT_EQ(TextOf(Control(ActionCombo)), L"关机");
    EXPECT_EQ(TextOf(Control(StartStopButton)), L"停止定时器(&D)");
    const int seconds = RemainingSeconds(Line());
    EXPECT_GT(seconds, 7000) << Line();
    EXPECT_TRUE(WaitUntil([&] { return RemainingSeconds(Line()) < seconds; }))
        << "the countdown stopped at " << seconds;
  }
  EXPECT_EQ(Start(L"cancel"), std::optional<DWORD>(0));
}

}  // namespace
}  // namespace tamrivo::e2e
