// Commands from the command line applied to the real MainWindow, as the first Tamrivo applies
// its own and as it applies one that a later start hands over through WM_COPYDATA; and what it
// does with WM_COPYDATA that is not such a command.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/command.h"
#include "app/scheduler.h"
#include "main_window_support.h"
#include "suspended_process.h"
#include "system/process_calls.h"
#include "ui/engine/window.h"
#include "ui/shell/process_watch.h"
#include "ui/shell/single_instance.h"
#include "ui_support.h"

namespace tamrivo::test {
namespace {

constexpr ScheduleMode kCountdown = ScheduleMode::Countdown;
constexpr ScheduleMode kAtTime = ScheduleMode::AtTime;

bool Running(ScheduleMode mode) { return CurrentSchedules().Running(mode); }
int32_t Selection(ComboBoxControl combo) {
  return GetControlProperty(MainWindow, combo, kSelection);
}
bool Checked(RadioButtonControl radio) { return GetControlProperty(MainWindow, radio, kChecked); }

Command Parsed(std::wstring_view line) {
  const ParsedCommand parsed = ParseCommandLine(line);
  EXPECT_TRUE(parsed.ok());
  return parsed.command;
}

// The command applied as a start hands it over; false when there was nothing to do.
bool Apply(std::wstring_view line) {
  std::vector<ScheduleReport> reports;
  return ApplyCommand(Parsed(line), reports) == CommandAnswer::Done;
}

class CommandTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ReceiveCommands(MainWindow, ApplyCommand);
  }
};

TEST_F(CommandTest, AScheduleCommandFillsTheFieldsAndStartsAsAPressWould) {
  EXPECT_TRUE(Apply(L"t.exe logoff in 0.5h"));
  EXPECT_EQ(Selection(ActionCombo), 2);  // 注销
  EXPECT_TRUE(Checked(CountdownRadio));
  EXPECT_EQ(Text(CountEdit), "30");
  EXPECT_EQ(Selection(UnitCombo), 1);  // 分钟后
  EXPECT_EQ(Target(kCountdown), 1800);
  EXPECT_EQ(Caption(), "停止定时器(&D)");

  // Another command replaces it: every running schedule stops, and the new one starts.
  EXPECT_TRUE(Apply(L"t.exe 冬眠 at ００：３０"));
  EXPECT_FALSE(Running(kCountdown));
  EXPECT_TRUE(Checked(AtTimeRadio));
  EXPECT_TRUE(Disabled(CountEdit));
  EXPECT_FALSE(Disabled(HourEdit));
  EXPECT_EQ(Text(HourEdit), "12");
  EXPECT_EQ(Text(MinuteEdit), "30");
  EXPECT_EQ(Selection(HalfDayCombo), 1);  // 下午: midnight
  EXPECT_EQ(Selection(ActionCombo), 4);
  EXPECT_EQ(Target(kAtTime), 14 * 3600 + 30 * 60) << "from 10:00 to tomorrow's 00:30";
  TickOnTime(AtTimeTimer);
  EXPECT_EQ(Text(RemainingEdit), Line(14 * 3600 + 30 * 60));

  EXPECT_TRUE(Apply(L"t.exe CANCEL"));
  EXPECT_FALSE(Running(kAtTime));
  EXPECT_EQ(Text(RemainingEdit), "定时器已停止");
  EXPECT_FALSE(Apply(L"t.exe cancel")) << "nothing to cancel";
  EXPECT_TRUE(PowerRequests().empty());
}

TEST_F(CommandTest, ABareStartShowsTheWindowAndAScheduleLeavesItInTheTray) {
  SetControlProperty(MainWindow, kVisible, false);
  Apply(L"t.exe shutdown in 2h");
  EXPECT_FALSE(IsWindowVisible(NativeWindow(MainWindow)))
      << "a command leaves the window where it is";
  EXPECT_TRUE(Running(kCountdown));
  Apply(L"t.exe");
  EXPECT_TRUE(IsWindowVisible(NativeWindow(MainWindow)));
  EXPECT_TRUE(Running(kCountdown));
}

TEST_F(CommandTest, StatusTellsWhatRunsAsItsLinesShowIt) {
  std::vector<ScheduleReport> reports;
  EXPECT_EQ(ApplyCommand(Parsed(L"t.exe status"), reports), CommandAnswer::NothingToDo)
      << "nothing scheduled";
  EXPECT_TRUE(reports.empty());

  // 2011-02-25 10:00:00 as wall-clock seconds since 1899-12-30.
  const int64_t ten = 40599LL * 86400 + 10 * 3600;
  Apply(L"t.exe restart in 90s");
  TickOnTime(CountdownTimer);
  ASSERT_EQ(ApplyCommand(Parsed(L"t.exe status"), reports), CommandAnswer::Done);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], (ScheduleReport{.action = 2, .seconds = 90, .moment = ten + 92}));
  EXPECT_EQ(StatusLine(reports[0]), L"restart in 90s at 2011-02-25 10:01:32");
  for (int i = 0; i < 40; ++i) TickOnTime(CountdownTimer);
  ASSERT_EQ(ApplyCommand(Parsed(L"t.exe status"), reports), CommandAnswer::Done);
  EXPECT_EQ(reports[0],
            (ScheduleReport{.action = 2, .seconds = 50, .moment = ten + 92, .warning = true}));
}

// The command travels from a later start to the window that runs: here both ends are this
// process, through the same messages, the report of `status` included.
TEST_F(CommandTest, AHandedOverCommandReachesTheRunningWindow) {
  EXPECT_EQ(HandCommandOver(Parsed(L"t.exe restart in 90m"), false).result, HandOverResult::Done);
  EXPECT_EQ(Target(kCountdown), 5400);
  const HandOverOutcome status = HandCommandOver(Parsed(L"t.exe status"), false);
  EXPECT_EQ(status.result, HandOverResult::Done);
  ASSERT_EQ(status.reports.size(), 1u);
  EXPECT_EQ(status.reports[0].seconds, 5401) << "before the first tick, whose line shows 5400";
  EXPECT_EQ(HandCommandOver(Parsed(L"t.exe cancel"), false).result, HandOverResult::Done);
  EXPECT_FALSE(Running(kCountdown));
  EXPECT_EQ(HandCommandOver(Parsed(L"t.exe cancel"), false).result, HandOverResult::NothingToDo);
  EXPECT_EQ(HandCommandOver(Parsed(L"t.exe status"), false).result, HandOverResult::NothingToDo);
}

// A countdown of 45 s in the layout of a handed-over command, as another program might send it,
// with a deadline a minute away.
struct Wire : WireCommand {
  Wire()
      : WireCommand{.kind = 1,
                    .action = 1,
                    .amount = 45,
                    .unit = 1,
                    .deadline = static_cast<int64_t>(GetTickCount64()) + 60000} {}
};

LRESULT Send(ULONG_PTR marker, const void* data, DWORD size) {
  COPYDATASTRUCT copy{.dwData = marker, .cbData = size, .lpData = const_cast<void*>(data)};
  return SendMessageW(NativeWindow(MainWindow), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy));
}

LRESULT SendGood() {
  const Wire good;
  return Send(good.marker, &good, sizeof good);
}

constexpr LRESULT Answered(CommandAnswer answer) { return static_cast<LRESULT>(answer); }

// A command reaches the schedules only from a window that is loaded, takes commands and is not
// ending, and never inside another command: before and after, and meanwhile, the start that
// sent it is told to ask again, and nothing changes.
TEST_F(CommandTest, ACommandIsTakenOnlyByAReadyWindowAndNeverInsideAnother) {
  // Loaded again, but not yet taking commands (the receiver is known from before).
  RequestDestroy(MainWindow);
  PumpMessagesUntil([] { return !IsWindowLoaded(MainWindow); }, 10);
  ASSERT_TRUE(LoadWindow(MainWindow));
  EXPECT_EQ(SendGood(), Answered(CommandAnswer::NotReady));
  EXPECT_FALSE(Running(kCountdown));
  ReceiveCommands(MainWindow, ApplyCommand);
  EXPECT_EQ(SendGood(), Answered(CommandAnswer::Done));
  EXPECT_TRUE(Running(kCountdown));
  Apply(L"t.exe cancel");

  // A command that arrives while another is applied, as a message box or a window load below
  // the first one lets it in.
  static LRESULT inner;
  ReceiveCommands(MainWindow, [](const Command& command, std::vector<ScheduleReport>& reports) {
    inner = SendGood();
    return ApplyCommand(command, reports);
  });
  EXPECT_EQ(SendGood(), Answered(CommandAnswer::Done));
  EXPECT_EQ(inner, Answered(CommandAnswer::Busy));
  EXPECT_TRUE(Running(kCountdown));
  EXPECT_EQ(Target(kCountdown), 45);
  ReceiveCommands(MainWindow, ApplyCommand);
  Apply(L"t.exe cancel");

  // Ending: Exit has asked for the window's end, which comes with a posted message.
  RequestDestroy(MainWindow);
  EXPECT_EQ(SendGood(), Answered(CommandAnswer::NotReady));
  EXPECT_FALSE(Running(kCountdown));
}

// A start that has given up has told its script that nothing changed: a command that reaches
// the window after the start's deadline is answered too late and not applied.
TEST_F(CommandTest, ACommandPastItsDeadlineIsAnsweredTooLateAndChangesNothing) {
  Wire late;
  late.deadline = static_cast<int64_t>(GetTickCount64()) - 1;
  EXPECT_EQ(Send(late.marker, &late, sizeof late), Answered(CommandAnswer::TooLate));
  EXPECT_FALSE(Running(kCountdown));
  EXPECT_EQ(Text(RemainingEdit), "定时器已停止");
  EXPECT_EQ(SendGood(), Answered(CommandAnswer::Done)) << "the same command in time";
  EXPECT_TRUE(Running(kCountdown));
  Apply(L"t.exe cancel");
}

TEST_F(CommandTest, WmCopyDataThatIsNotAWellFormedCommandChangesNothing) {
  const Wire good;
  ASSERT_NE(SendGood(), 0) << "the well-formed command itself";
  ASSERT_TRUE(Running(kCountdown));
  Apply(L"t.exe cancel");

  struct Case {
    const char* name;
    Wire wire;
    ULONG_PTR marker = kCommandMarker;
    DWORD size = sizeof(Wire);
  };
  auto with = [](auto change) {
    Wire wire;
    change(wire);
    return wire;
  };
  const Case cases[] = {
      {"another marker", good, 0x12345678},
      {"the marker inside changed", with([](Wire& w) { w.marker = 1; })},
      {"a size one short", good, kCommandMarker, sizeof(Wire) - 1},
      {"a size one more", good, kCommandMarker, sizeof(Wire) + 1},
      {"the size inside changed", with([](Wire& w) { w.size = 8; })},
      {"an unknown kind", with([](Wire& w) { w.kind = 10; })},
      {"a quiet trigger that measures nothing", with([](Wire& w) { w.kind = 9; })},
      {"help, which only the starting program answers", with([](Wire& w) { w.kind = 4; })},
      {"action 0", with([](Wire& w) { w.action = 0; })},
      {"action 6", with([](Wire& w) { w.action = 6; })},
      {"0 s", with([](Wire& w) { w.amount = 0; })},
      {"a negative amount", with([](Wire& w) { w.amount = -5; })},
      {"not a number", with([](Wire& w) { std::memset(&w.amount, 0xFF, sizeof w.amount); })},
      {"an amount past the largest target", with([](Wire& w) {
         w.amount = 596524;
         w.unit = 3600;
       })},
      {"half an hour, which CountEdit cannot hold", with([](Wire& w) {
         w.amount = 0.5;
         w.unit = 3600;
       })},
      {"an unknown unit", with([](Wire& w) { w.unit = 7; })},
      {"hour 13", with([](Wire& w) {
         w.kind = 2;
         w.hour = 13;
       })},
      {"hour 0", with([](Wire& w) {
         w.kind = 2;
         w.hour = 0;
       })},
      {"minute 60", with([](Wire& w) {
         w.kind = 2;
         w.hour = 1;
         w.minute = 60;
       })},
      {"half day 2", with([](Wire& w) {
         w.kind = 2;
         w.hour = 1;
         w.afternoon = 2;
       })},
      {"no deadline", with([](Wire& w) { w.deadline = 0; })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes(sizeof(Wire) + 8, '\0');
    std::memcpy(bytes.data(), &c.wire, sizeof(Wire));
    EXPECT_EQ(Send(c.marker, bytes.data(), c.size), 0);
    EXPECT_FALSE(Running(kCountdown));
    EXPECT_FALSE(Running(kAtTime));
    EXPECT_EQ(Text(RemainingEdit), "定时器已停止");
  }
  // No data at all, and data that is not there.
  EXPECT_EQ(SendMessageW(NativeWindow(MainWindow), WM_COPYDATA, 0, 0), 0);
  COPYDATASTRUCT nowhere{
      .dwData = good.marker, .cbData = sizeof(Wire), .lpData = reinterpret_cast<void*>(0x10)};
  EXPECT_EQ(
      SendMessageW(NativeWindow(MainWindow), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&nowhere)),
      0);
  EXPECT_FALSE(Running(kCountdown));
}

// A program that runs until it is ended: cmd.exe, suspended.
class Sleeper : public SuspendedProcess {
 public:
  Sleeper() : SuspendedProcess(SystemProgram()) {}

 private:
  static std::wstring SystemProgram() {
    wchar_t system[MAX_PATH] = {};
    GetSystemDirectoryW(system, MAX_PATH);
    return std::wstring(system) + L"\\cmd.exe";
  }
};

std::wstring Number(uint32_t id) { return std::to_wstring(id); }

// What cannot be caused for real here: a program this process may not open, and a wait that
// the system will not register.
uint32_t g_denied = 0;
HANDLE WINAPI OpenExceptDenied(DWORD access, BOOL inherit, DWORD id) {
  if (id == g_denied) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  return OpenProcess(access, inherit, id);
}
BOOL WINAPI RefuseWait(PHANDLE, HANDLE, WAITORTIMERCALLBACK, PVOID, ULONG, ULONG) {
  SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return FALSE;
}
const ProcessCalls kDenying{.openProcess = OpenExceptDenied,
                            .registerWaitForSingleObject = RegisterWaitForSingleObject};
const ProcessCalls kRefusingWaits{.openProcess = OpenProcess,
                                  .registerWaitForSingleObject = RefuseWait};

// The Tamrivo that runs opens a trigger's programs itself, with its own rights, and sets up the
// whole watch before it stops anything: a trigger it cannot make is refused, and the countdown
// that runs keeps running with its action and its line.
TEST_F(CommandTest, ATriggerTheRunningTamrivoCannotMakeIsRefusedAndChangesNothing) {
  Sleeper denied, other;
  ASSERT_NE(denied.id(), 0u);
  g_denied = denied.id();
  const Command countdown = Parsed(L"t.exe shutdown in 2h");
  struct Case {
    const char* what;
    std::wstring line;
    ProcessCalls calls;
    CommandAnswer answer;
  };
  const Case cases[] = {
      {"a program it may not open", L"t.exe restart after " + Number(denied.id()), kDenying,
       CommandAnswer::MayNotWait},
      {"one of the name's programs it may not open", L"t.exe restart after CMD.exe", kDenying,
       CommandAnswer::MayNotWait},
      {"its own process", L"t.exe restart after " + Number(GetCurrentProcessId()),
       RealProcessCalls(), CommandAnswer::OnTamrivo},
      {"its own program's name", L"t.exe restart after App_Tests.EXE", RealProcessCalls(),
       CommandAnswer::OnTamrivo},
      {"a watch the system will not set up", L"t.exe restart after " + Number(other.id()),
       kRefusingWaits, CommandAnswer::Failed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<ScheduleReport> reports;
    ASSERT_EQ(ApplyCommand(countdown, reports), CommandAnswer::Done);
    TickOnTime(CountdownTimer);
    const std::string line = Text(RemainingEdit);
    {
      const ScopedProcessCalls calls(c.calls);
      EXPECT_EQ(ApplyCommand(Parsed(c.line), reports), c.answer);
    }
    EXPECT_TRUE(Running(kCountdown));
    EXPECT_EQ(Target(kCountdown), 7200);
    EXPECT_EQ(Selection(ActionCombo), 0) << "关机, the countdown's action";
    EXPECT_EQ(Text(RemainingEdit), line);
    EXPECT_EQ(Caption(), "停止定时器(&D)");
    EXPECT_EQ(WatchedProcessesRunning(), 0);
    TickOnTime(CountdownTimer);
    EXPECT_EQ(Text(RemainingEdit), Line(7199)) << "the countdown counts on";
  }

  // The same trigger where it can be made replaces the countdown.
  EXPECT_TRUE(Apply(L"t.exe restart after " + Number(other.id())));
  EXPECT_FALSE(Running(kCountdown));
  EXPECT_EQ(Selection(ActionCombo), 1);  // 重启
  EXPECT_EQ(Text(RemainingEdit), "等待 cmd.exe 结束");
  EXPECT_EQ(WatchedProcessesRunning(), 1);
  EXPECT_TRUE(Apply(L"t.exe cancel"));
  EXPECT_TRUE(PowerRequests().empty());
}

bool Watches(uint32_t id) {
  const HeldProcesses* watched = WatchedProcesses();
  for (std::size_t i = 0; watched && i < watched->size(); ++i) {
    if (watched->id(i) == id) return true;
  }
  return false;
}

// When a name's watched programs have ended, those of the name that started since are opened
// each on its own: one that Tamrivo may not wait on is passed over, and the others are waited
// for all the same, so that the action never comes while one it can wait on runs.
TEST_F(CommandTest, ANameTriggerWaitsOnLaterProgramsItMayOpenBesideOnesItMayNot) {
  std::optional<Sleeper> first(std::in_place);
  ASSERT_TRUE(Apply(L"t.exe restart after CMD.exe"));
  ASSERT_TRUE(Watches(first->id()));
  Sleeper denied, later;
  g_denied = denied.id();
  const ScopedProcessCalls calls(kDenying);
  first.reset();  // ends it
  ASSERT_TRUE(PumpMessagesUntil([&] { return Watches(later.id()); }, 10))
      << "the program it may open, which started while it waited, is waited for";
  EXPECT_FALSE(Watches(denied.id()));
  EXPECT_EQ(Warning(), "");

  later.End();
  EXPECT_TRUE(PumpMessagesUntil([] { return !Warning().empty(); }, 10))
      << "only one it may not wait on runs now";
  EXPECT_TRUE(Apply(L"t.exe cancel"));
  EXPECT_TRUE(PowerRequests().empty());
}

// The start checks with its own rights before it hands a trigger over.
TEST_F(CommandTest, TheStartRefusesATriggerOnItselfOrOnAProgramItCannotWaitOn) {
  Sleeper running, denied;
  uint32_t ended = 0;
  {
    Sleeper gone;
    ended = gone.id();
  }
  g_denied = denied.id();
  const ScopedProcessCalls calls(kDenying);
  struct Case {
    std::wstring what;
    CommandError error;
  };
  const Case cases[] = {
      {Number(running.id()), CommandError::None},
      {Number(GetCurrentProcessId()), CommandError::OnTamrivo},
      {L"APP_TESTS.exe", CommandError::OnTamrivo},
      {Number(denied.id()), CommandError::MayNotWait},
      {Number(ended), CommandError::NoSuchProcess},
  };
  // A quiet trigger on a program is checked as the wait for its end is.
  for (const Case& c : cases) {
    for (const wchar_t* rest : {L"", L" quiet 5m"}) {
      const std::wstring line = L"t.exe shutdown after " + c.what + rest;
      SCOPED_TRACE(testing::PrintToString(line));
      const CheckedCommand checked = WithProcessesChecked(ParseCommandLine(line));
      EXPECT_EQ(checked.parsed.error, c.error);
      if (!checked.parsed.ok()) {
        EXPECT_EQ(checked.parsed.word, c.what);
      }
      EXPECT_EQ(checked.held.size(), c.error == CommandError::None ? 1u : 0u);
    }
  }
  // One on the whole computer has no program to look at.
  const CheckedCommand computer =
      WithProcessesChecked(ParseCommandLine(L"t.exe shutdown after quiet 5m"));
  EXPECT_TRUE(computer.parsed.ok());
  EXPECT_EQ(computer.held.size(), 0u);
}

// The start holds the programs it checked until it lets go, the hand-over done: an id it
// checked still reaches the same process after that process has ended, never another that was
// given the id meanwhile. Wine frees an ended process's id a moment after its last handle
// closes; a second process that nothing holds shows when that moment has passed.
TEST_F(CommandTest, TheStartHoldsTheProgramsItCheckedSoTheirIdsStayTheirs) {
  uint32_t id = 0, unheld = 0;
  CheckedCommand checked;
  {
    Sleeper program, other;
    id = program.id();
    unheld = other.id();
    checked = WithProcessesChecked(ParseCommandLine(L"t.exe shutdown after " + Number(id)));
    ASSERT_TRUE(checked.parsed.ok());
  }  // both ended, and the test's own handles to them closed
  const auto freed = [](uint32_t process) {
    HANDLE handle = OpenProcess(SYNCHRONIZE, FALSE, process);
    if (handle) CloseHandle(handle);
    return !handle;
  };
  ASSERT_TRUE(PumpMessagesUntil([&] { return freed(unheld); }, 10))
      << "an ended process that nothing holds keeps its id";
  HANDLE again = OpenProcess(SYNCHRONIZE, FALSE, id);
  ASSERT_TRUE(again) << "the id no longer names the process the start checked";
  EXPECT_EQ(WaitForSingleObject(again, 0), WAIT_OBJECT_0) << "it names a process that runs";
  CloseHandle(again);

  checked.held = HeldProcesses();
  EXPECT_TRUE(PumpMessagesUntil([&] { return freed(id); }, 10))
      << "let go, the ended process's id is free";
}

}  // namespace
}  // namespace tamrivo::test
