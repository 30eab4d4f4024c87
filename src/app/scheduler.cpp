// The two schedules on MainWindow: countdown mode runs a number of hours, minutes or seconds
// from the press, at-time mode until a clock time. The rules are services/schedules.h's; here
// the press reads the fields, and the schedules' effects go to the windows, the power call and
// the system's sleep timer. The schedule clock measures a countdown and the local clock names
// the moment that at-time mode aims at.
#include "app/scheduler.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "app/command.h"
#include "app/fields.h"
#include "app/forms/main_window.h"
#include "app/handlers.h"
#include "app/last_warning.h"
#include "app/notice.h"
#include "app/triggers.h"
#include "services/convert.h"
#include "services/datetime.h"
#include "services/int32_wrap.h"
#include "services/text.h"
#include "system/execution_state.h"
#include "system/power.h"
#include "system/processes.h"
#include "system/schedule_clock.h"
#include "system/user_sessions.h"
#include "ui/base/text_encoding.h"
#include "ui/engine/window.h"
#include "ui/shell/process_watch.h"

namespace tamrivo {
namespace {

constexpr int32_t kRunningPeriod = 1000;  // milliseconds; 0 stops a timer

ScheduleState g_state;
// What the remaining-time line shows, as written last: a line written again as it stands is not
// written, since every write repaints it, and reading it back costs as much.
std::string g_lineShown;

// Whether the trigger looks at the clock's ticks.
bool g_triggerLooks = false;

void ShowRemaining(int32_t seconds) {
  ScheduleState& state = g_state;
  state.RemainingTotal = seconds;
  state.RemainingHours = FloorToInt(state.RemainingTotal / 3600.0);
  state.RemainingMinutes = FloorToInt(Remainder(state.RemainingTotal, {3600.0}) / 60.0);
  state.RemainingSeconds = TruncateToInt(Remainder(state.RemainingTotal, {60.0}));
  const OwnedText hours = ToText(state.RemainingHours);
  const OwnedText minutes = ToText(state.RemainingMinutes);
  const OwnedText secondsText = ToText(state.RemainingSeconds);
  const OwnedText line =
      ConcatTexts({"剩余时间:", hours, "小时", minutes, "分", secondsText, "秒"});
  WriteRemainingLine(line.get());
}

// MainWindow, WarningWindow, NoticeWindow, the power call and the clocks, as the schedules see
// them.
class MainWindowHost final : public ScheduleHost {
 public:
  Clocks Now() override {
    return {.schedule = ScheduleNow(), .wall = SecondsOf(CurrentDateTime())};
  }
  void SetTimerRunning(ScheduleMode mode, bool running) override {
    switch (mode) {
      case ScheduleMode::Countdown: SetPeriod(CountdownTimer, running ? kRunningPeriod : 0); break;
      case ScheduleMode::AtTime: SetPeriod(AtTimeTimer, running ? kRunningPeriod : 0); break;
      case ScheduleMode::Trigger: g_triggerLooks = running; break;
    }
  }
  void ShowStarted() override { SetButtonCaption(StartStopButton, "停止定时器(&D)"); }
  void ShowStopped() override {
    SetButtonCaption(StartStopButton, "启动定时器(&E)");
    WriteRemainingLine("定时器已停止");
  }
  void ShowLine(ScheduleMode, int32_t seconds, bool held) override {
    if (held) {
      WriteRemainingLine("其他用户正在使用，暂缓执行");
    } else {
      ShowRemaining(seconds);
    }
  }
  void ShowWaiting() override;
  int64_t SinceInput() override { return MillisecondsSinceInput(); }
  bool SomeoneWatching() override { return SomeoneWatchingNow(); }
  std::optional<ActivityRates> Measure() override { return MeasureTrigger(); }
  bool ProgramsAgain() override { return WatchProgramsAgain(); }
  // A log-off ends only our own session; every other action ends the other users' too. The
  // action selected now, as RequestAction asks for it.
  bool ActionHeld(ScheduleMode) override {
    return SelectedItemValue(ActionCombo) != kLogOff && AnotherUserActive(ReadSessions());
  }
  void TriggerGone() override { EndTrigger(); }
  bool ShowWarning(ScheduleMode, int32_t seconds, bool held) override {
    return ShowLastWarning(seconds, held);
  }
  void HideWarning() override { HideLastWarning(); }
  bool ShowNotice(ScheduleMode, int32_t seconds) override { return tamrivo::ShowNotice(seconds); }
  void HideNotice() override { tamrivo::HideNotice(); }
  void KeepComputerAwake(bool awake) override { RequireSystem(awake); }
  // The item selected now, not at the press; a refused or invalid one (no item selected gives
  // -1) has stopped the schedule all the same.
  void RequestAction(ScheduleMode) override {
    PerformPowerAction(SelectedItemValue(ActionCombo), /*force=*/true);
  }
};

MainWindowHost g_host;
std::optional<Schedules> g_schedules{std::in_place, g_host};

void MainWindowHost::ShowWaiting() { ShowWaitingLine(*g_schedules, ScheduleNow()); }

// The program's 32-bit integers wrap rather than overflow.
int32_t WrappingAdd(int32_t value, int32_t addend) {
  return static_cast<int32_t>(static_cast<uint32_t>(value) + static_cast<uint32_t>(addend));
}

// Seconds as a countdown target. Unlike TruncateToInt this saturates: an amount whose seconds
// exceed 32 bits (typed with an exponent, stepped past the range, or infinite) must run as
// long as a target can, not wrap into a short or negative countdown that fires early.
int32_t SaturateToInt(double seconds) {
  constexpr double kLimit = 2147483648.0;  // 2^31
  if (std::isnan(seconds)) return 0;
  if (seconds >= kLimit) return std::numeric_limits<int32_t>::max();
  if (seconds <= -kLimit) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(seconds);  // truncates toward zero
}

int32_t CountdownSeconds() {
  const double amount = NumberOf(CountEdit);
  switch (SelectedItemValue(UnitCombo)) {
    case kHoursItem: return SaturateToInt(amount * 3600.0);
    case kMinutesItem: return SaturateToInt(amount * 60.0);
    default: return SaturateToInt(amount);  // seconds, also with no unit selected
  }
}

// Seconds from now to the hour and minute chosen in the at-time fields, today; when that has
// already passed, to the same time tomorrow. "Passed" means a negative difference: a press at
// hh:mm:00 or hh:mm:01 gives 0 (the difference is truncated toward zero), so the schedule
// still falls due in the chosen minute.
int32_t SecondsToChosenMoment() {
  const DateTime today = CurrentDateTime();
  int32_t hour = TruncateToInt(NumberOf(HourEdit));
  if (SelectedItemValue(HalfDayCombo) == kAfternoonItem) hour = WrappingAdd(hour, 12);
  // 12 in the afternoon is midnight, hour 0, not the 23 that the clamp below would make of 24.
  if (hour == 24) hour = 0;
  const int32_t minute = TruncateToInt(NumberOf(MinuteEdit));
  // MakeDateTime clamps the hour into 0..23 and the minute into 0..59.
  DateTime chosen = MakeDateTime(YearOf(today), MonthOf(today), DayOf(today), hour, minute, 0);
  auto secondsUntil = [&] {
    return TruncateToInt(DateTimeDifference(chosen, CurrentDateTime(), kSecondsUnit));
  };
  if (const int32_t seconds = secondsUntil(); seconds >= 0) return seconds;
  // One calendar day later, same wall-clock time; a change of daylight saving time in between
  // is not accounted for.
  chosen.days += 1;
  return secondsUntil();
}

}  // namespace

int32_t TruncateToInt(double value) { return LowBits32(value); }

const ScheduleState& CurrentScheduleState() { return g_state; }

const Schedules& CurrentSchedules() { return *g_schedules; }

void WriteRemainingLine(const char* line) {
  if (g_lineShown == line) return;
  g_lineShown = line;
  WriteText(RemainingEdit, line);
}

void ResetScheduleState() {
  g_lineShown.clear();
  g_triggerLooks = false;
  g_schedules->StopAll();
  g_schedules.emplace(g_host);
  g_state = ScheduleState();
}

// A press acts on the checked mode only; a running schedule of the other mode keeps its aim,
// whatever its fields say now. The fields are read at every press, also one that stops.
void StartStopClicked() {
  if (IsChecked(CountdownRadio)) {
    g_schedules->Press(ScheduleMode::Countdown, CountdownSeconds());
  } else if (IsChecked(AtTimeRadio)) {
    // The moment on the wall clock as many seconds from now as the fields give, so that a press
    // in the chosen minute's first seconds still shows 0 before it acts.
    g_schedules->Press(ScheduleMode::AtTime, SecondsToChosenMoment());
  }
}

void CountdownTick() { g_schedules->Tick(ScheduleMode::Countdown); }

void AtTimeTick() { g_schedules->Tick(ScheduleMode::AtTime); }

void TriggerTick() {
  if (g_triggerLooks) g_schedules->Tick(ScheduleMode::Trigger);
}

void ComputerSuspending() { g_schedules->Suspending(); }

void ComputerResumed() { g_schedules->Resumed(); }

// The local clock or its zone changed: at-time mode reads it at every look anyway; this looks
// at once.
void ClockChanged() { g_schedules->ClockChanged(); }

void CancelClicked() { g_schedules->Cancel(); }

void PostponeClicked() { g_schedules->PostponeWarned(); }

// The schedules hide the notice once it speaks for none. One on screen that they never knew
// of (a command let in while it was being shown replaced the schedules) goes at any of its
// buttons all the same.
namespace {
void HideUnlessNoticed() {
  if (!g_schedules->Noticed()) HideNotice();
}
}  // namespace

void NoticeCancelClicked() {
  g_schedules->CancelNoticed();
  HideUnlessNoticed();
}

void NoticePostponeClicked() {
  g_schedules->PostponeNoticed();
  HideUnlessNoticed();
}

void CloseNotice() {
  g_schedules->NoticeClosed();
  HideUnlessNoticed();
}

// The close box and Esc close it as its button does; the window stays loaded for the next.
bool NoticeCloseRequested() {
  CloseNotice();
  return false;
}

void MainWindowDestroyed() { g_schedules->StopAll(); }

bool StopEverySchedule() { return g_schedules->StopEvery(); }

// Nothing changes until the trigger's programs are opened and watched; then every running
// schedule stops (the last trigger's watch with it) before the new one is installed, so that
// the line names the new trigger from its first showing.
CommandAnswer StartTrigger(const Command& command) {
  std::optional<PreparedTrigger> prepared;
  if (const CommandAnswer answer = PrepareTrigger(command, prepared);
      answer != CommandAnswer::Done) {
    return answer;
  }
  // The fields keep what the user set; the action is the one the trigger asks for.
  SelectItemValue(ActionCombo, command.action);
  g_schedules->StopEvery();
  InstallTrigger(*prepared);
  g_schedules->StartTrigger(prepared->wait);
  StartTriggerWatch(*prepared);
  return CommandAnswer::Done;
}

void TriggerProgramsEnded() { g_schedules->ProcessesEnded(); }

void TriggerProgramEnded() {
  if (g_schedules->TriggerWaits()) ShowWaitingLine(*g_schedules, ScheduleNow());
}

std::vector<ScheduleReport> ReportSchedules() {
  const Clocks now = g_host.Now();
  const int32_t action = SelectedItemValue(ActionCombo);
  std::vector<ScheduleReport> reports;
  if (g_schedules->TriggerWaits()) {
    reports.push_back(ReportWaitingTrigger(*g_schedules, now.schedule, action));
  }
  for (ScheduleMode mode : {ScheduleMode::Countdown, ScheduleMode::AtTime, ScheduleMode::Trigger}) {
    const std::optional<Schedule>& run = g_schedules->Of(mode);
    if (!run) continue;
    // A countdown's aim on the schedule clock, as the wall clock reads it now.
    const int64_t moment = run->aim.clock == Aim::Clock::Wall
                               ? run->aim.at
                               : now.wall + (run->aim.at - now.schedule + 500) / 1000;
    const ScheduleView view = See(*run, now);
    reports.push_back({.action = action,
                       .seconds = view.seconds,
                       .moment = moment,
                       .warning = g_schedules->Warned() == mode,
                       .held = view.held});
  }
  return reports;
}

}  // namespace tamrivo
