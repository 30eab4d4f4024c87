// Triggers of the finished program, given on the command line: the end of programs the test
// starts (suspended copies of countdown_driver.exe, which run until they are ended), a spell
// without input, and a quiet computer (busy copies keep it working until they are ended). Each
// test cancels the trigger well before its action would come.
#include <string>
#include <vector>

#include <memory>
#include <optional>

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
  HWND Warning() const { return FindProcessWindow(app_.id(), nullptr, kWarningTitle); }
  HWND WaitForWarning(DWORD timeout) { return WaitForWindow(kWarningTitle, timeout); }
  std::wstring Line() const { return TextOf(Control(RemainingEdit)); }
  bool LineIs(const std::wstring& line) {
    return WaitUntil([&] { return Line() == line; }, 3000);
  }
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

// Every program of the name, also one that starts after the command: the warning comes when
// none runs, and one that starts while the warning is up takes the warning away.
TEST_F(TriggerTest, ANamedTriggerWaitsForEveryProgramOfTheNameAlsoThoseStartedLater) {
  std::optional<WaitedProgram> first(std::in_place), second(std::in_place);
  ASSERT_EQ(Start(L"shutdown after COUNTDOWN_DRIVER.EXE"), std::optional<DWORD>(0));
  EXPECT_EQ(Line(), L"等待 2 个 COUNTDOWN_DRIVER.EXE 结束");
  first.reset();
  EXPECT_TRUE(LineIs(L"等待 1 个 COUNTDOWN_DRIVER.EXE 结束")) << Line();
  std::optional<WaitedProgram> later(std::in_place);
  second.reset();
  Sleep(3000);
  EXPECT_FALSE(Warning()) << "a warning while the one started later still runs";
  EXPECT_TRUE(LineIs(L"等待 1 个 COUNTDOWN_DRIVER.EXE 结束")) << Line();
  later.reset();
  HWND warning = WaitForWarning(3000);
  ASSERT_TRUE(warning) << "no warning within 3 s of the last one's end";
  EXPECT_TRUE(OneNumber(warning));

  WaitedProgram underTheWarning;
  EXPECT_TRUE(WaitUntil([&] { return !Warning(); }, 3000))
      << "the warning stayed while a program of the name runs again";
  EXPECT_TRUE(LineIs(L"等待 1 个 COUNTDOWN_DRIVER.EXE 结束")) << Line();
  EXPECT_EQ(Start(L"cancel"), std::optional<DWORD>(0));
}

// Two busy programs keep both processors working, far above 60 %: no warning while they run.
// Once they end, the computer is quiet, and the warning comes when fifteen quiet seconds have
// been measured. `status` tells of the trigger as given and of what it measures.
TEST_F(TriggerTest, AQuietTriggerWarnsOnlyOnceTheComputerHasBeenQuietForItsAmount) {
  std::vector<std::unique_ptr<ChildProcess>> busy;
  for (int i = 0; i < 2; ++i) {
    busy.push_back(std::make_unique<ChildProcess>());
    ASSERT_TRUE(busy.back()->Start(DriverDirectory() + L"\\countdown_driver.exe", L"spin"));
  }
  ASSERT_EQ(Start(L"standby after quiet 15s cpu 60% network off"), std::optional<DWORD>(0));
  EXPECT_TRUE(WaitUntil([&] { return Line().starts_with(L"安静0/15秒 "); }, 5000)) << Line();
  const std::optional<std::string> status = ReadThroughPipe(L"status", 20000);
  ASSERT_TRUE(status);
  EXPECT_TRUE(status->starts_with("standby after quiet 15s cpu 60% network off (cpu ")) << *status;
  Sleep(20000);
  EXPECT_FALSE(Warning()) << "a warning while both processors work: " << Line();

  for (auto& program : busy) program->Terminate();
  const ULONGLONG ended = GetTickCount64();
  HWND warning = WaitForWarning(30000);
  ASSERT_TRUE(warning) << "no warning within 30 s of the end of the work: " << Line();
  EXPECT_GE(GetTickCount64() - ended, 5000u) << "the warning came before the busy seconds passed";
  const int shown = WarningSeconds(TextOf(FindControl(warning, WarningLine)));
  EXPECT_GE(shown, 58);
  EXPECT_TRUE(OneNumber(warning));
  EXPECT_EQ(Start(L"cancel"), std::optional<DWORD>(0));
}

TEST_F(TriggerTest, WrongQuietWordsAreAWrongLineAndChangeNothing) {
  ASSERT_EQ(Start(L"shutdown in 2h"), std::optional<DWORD>(0));
  for (const wchar_t* line :
       {L"standby after quiet 0s", L"standby after quiet 5m cpu 0%",
        L"standby after quiet 5m cpu 101", L"standby after quiet 5m network 5",
        L"standby after quiet 5m cpu off network off", L"standby after quiet 5m io 5KB/s",
        L"standby after quiet 5m cpu 5 cpu 6", L"standby after quiet 5m loud"}) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(line)));
    EXPECT_EQ(Start(line), std::optional<DWORD>(2));
  }
  EXPECT_EQ(TextOf(Control(ActionCombo)), L"关机");
  EXPECT_GT(RemainingSeconds(Line()), 7000) << Line();
  EXPECT_EQ(Start(L"cancel"), std::optional<DWORD>(0));
}

// Nobody touches the keys or the mouse of the test's display: the warning comes after about
// the amount; input while it is up takes it away and the wait starts again.
TEST_F(TriggerTest, AnIdleTriggerWarnsAfterItsAmountAndInputTakesTheWarningAway) {
  ASSERT_EQ(Start(L"logoff after idle 20s"), std::optional<DWORD>(0));
  const ULONGLONG started = GetTickCount64();
  EXPECT_TRUE(Line().starts_with(L"等待 20 秒无操作：已 ")) << Line();
  EXPECT_TRUE(LineIs(L"等待 20 秒无操作：已 2 秒")) << "the line does not count the idle seconds";
  HWND warning = WaitForWarning(40000);
  ASSERT_TRUE(warning) << "no warning";
  EXPECT_GE(GetTickCount64() - started, 19000u);
  EXPECT_TRUE(OneNumber(warning));

  INPUT move{.type = INPUT_MOUSE};
  move.mi = {.dx = 3, .dy = 3, .dwFlags = MOUSEEVENTF_MOVE};
  ASSERT_EQ(SendInput(1, &move, sizeof move), 1u);
  EXPECT_TRUE(WaitUntil([&] { return !Warning(); }, 3000)) << "the warning stayed";
  EXPECT_TRUE(Line().starts_with(L"等待 20 秒无操作：已 ")) << Line();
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
