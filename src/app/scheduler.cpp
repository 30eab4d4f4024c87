// The two schedules: countdown mode runs a number of hours, minutes or seconds from the press,
// at-time mode until a clock time. Each measures its time on the schedule clock, which counts on
// while the thread is blocked and while the computer sleeps; the ticks of its one-second timer
// only decide when to look (services/schedule_run.h has the arithmetic). The local clock names
// the moment that at-time mode aims at, and a change of it aims that mode afresh.
//
// Every look ends with the last warning: while a running schedule's action is a minute or less
// away, WarningWindow says so for the one due first, and its buttons stop or postpone that one.
#include "app/scheduler.h"

#include <cmath>
#include <limits>

#include "app/fields.h"
#include "app/handlers.h"
#include "app/last_warning.h"
#include "services/convert.h"
#include "services/datetime.h"
#include "services/int32_wrap.h"
#include "services/text.h"
#include "system/power.h"
#include "system/schedule_clock.h"
#include "app/forms/main_window.h"
#include "ui/engine/window.h"

namespace tamrivo {
namespace {

ScheduleState g_schedule;

constexpr int32_t kRunningPeriod = 1000;  // milliseconds; 0 stops a timer
constexpr int32_t kHoursItem = 3600;      // item values of UnitCombo
constexpr int32_t kMinutesItem = 60;
constexpr int32_t kAfternoonItem = 24;    // item value of "下午" in HalfDayCombo
constexpr int32_t kPostponeSeconds = 600;

// The two modes run one procedure, each over its own timer, target, count and run.
struct ScheduleMode {
  TimerControl timer;
  int32_t ScheduleState::*target;
  int32_t ScheduleState::*elapsed;
  ScheduleRun ScheduleState::*run;
};
constexpr ScheduleMode kCountdownMode = {CountdownTimer, &ScheduleState::CountdownTarget,
                                         &ScheduleState::CountdownElapsed, &ScheduleState::CountdownRun};
constexpr ScheduleMode kAtTimeMode = {AtTimeTimer, &ScheduleState::AtTimeTarget,
                                      &ScheduleState::AtTimeElapsed, &ScheduleState::AtTimeRun};
// In the order in which a look goes through them; the first wins a tie for the warning.
constexpr const ScheduleMode* kModes[] = {&kCountdownMode, &kAtTimeMode};

bool Running(const ScheduleMode& mode) { return PeriodOf(mode.timer) != 0; }
ScheduleRun& RunOf(const ScheduleMode& mode) { return g_schedule.*mode.run; }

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

int32_t SecondsUntil(DateTime moment) {
  return TruncateToInt(DateTimeDifference(moment, CurrentDateTime(), kSecondsUnit));
}

// The hour and minute chosen in the at-time fields, today; when that has already passed, the
// same time tomorrow. "Passed" means a negative difference: a press at hh:mm:00 or hh:mm:01
// gives 0 (the difference is truncated toward zero), so the schedule still falls due in the
// chosen minute.
DateTime ChosenMoment() {
  const DateTime today = CurrentDateTime();
  int32_t hour = TruncateToInt(NumberOf(HourEdit));
  if (SelectedItemValue(HalfDayCombo) == kAfternoonItem) hour = WrappingAdd(hour, 12);
  const int32_t minute = TruncateToInt(NumberOf(MinuteEdit));
  // MakeDateTime clamps the hour into 0..23 and the minute into 0..59.
  const DateTime chosen =
      MakeDateTime(YearOf(today), MonthOf(today), DayOf(today), hour, minute, 0);
  if (SecondsUntil(chosen) >= 0) return chosen;
  // One calendar day later, same wall-clock time; a change of daylight saving time in between
  // is not accounted for.
  return {chosen.days + 1};
}

// Aims at-time mode at the moment in its fields. A running at-time schedule keeps its start and
// its count: its target then counts from its start.
void AimAtTime(int64_t now) {
  g_schedule.AtTimeMoment = ChosenMoment();
  const int32_t fromNow = SecondsUntil(g_schedule.AtTimeMoment);
  g_schedule.AtTimeTarget =
      Running(kAtTimeMode) ? TargetFromStart(g_schedule.AtTimeRun.startedAt, now, fromNow) : fromNow;
}

int32_t CountdownSeconds() {
  const double amount = NumberOf(CountEdit);
  switch (SelectedItemValue(UnitCombo)) {
    case kHoursItem: return SaturateToInt(amount * 3600.0);
    case kMinutesItem: return SaturateToInt(amount * 60.0);
    default: return SaturateToInt(amount);  // seconds, also with no unit selected
  }
}

void ShowRemaining(int32_t seconds) {
  ScheduleState& state = g_schedule;
  state.RemainingTotal = seconds;
  state.RemainingHours = FloorToInt(state.RemainingTotal / 3600.0);
  state.RemainingMinutes = FloorToInt(Remainder(state.RemainingTotal, {3600.0}) / 60.0);
  state.RemainingSeconds = TruncateToInt(Remainder(state.RemainingTotal, {60.0}));
  const OwnedText hours = ToText(state.RemainingHours);
  const OwnedText minutes = ToText(state.RemainingMinutes);
  const OwnedText secondsText = ToText(state.RemainingSeconds);
  const OwnedText line = ConcatTexts({"剩余时间:", hours, "小时", minutes, "分", secondsText, "秒"});
  WriteText(RemainingEdit, line.get());
}

// The warning speaks for no schedule any more.
void SilenceWarning() {
  for (const ScheduleMode* mode : kModes) RunOf(*mode).warned = false;
  HideLastWarning();
}

void StopMode(const ScheduleMode& mode) {
  if (RunOf(mode).warned) SilenceWarning();
  RunOf(mode) = {};
  SetPeriod(mode.timer, 0);
  SetButtonCaption(StartStopButton, "启动定时器(&E)");
  WriteText(RemainingEdit, "定时器已停止");
}

// A press on a mode: starts it when its timer is stopped, stops it otherwise.
void ToggleMode(const ScheduleMode& mode, int64_t now) {
  if (Running(mode)) {
    StopMode(mode);
    return;
  }
  // A new run counts from its own start, not on from where an earlier run ended.
  g_schedule.*mode.elapsed = 0;
  RunOf(mode) = StartRun(now, g_schedule.*mode.target);
  SetPeriod(mode.timer, kRunningPeriod);
  SetButtonCaption(StartStopButton, "停止定时器(&D)");
}

// The action, with the item selected now, not at the press; a refused or invalid one (no item
// selected gives -1) stops the schedule all the same. The caption and the line stay as they
// are. The schedule is stopped before the call: a stand-by or hibernation returns only when the
// computer wakes, and what runs then must not find it due again.
void Fire(const ScheduleMode& mode) {
  const int32_t action = SelectedItemValue(ActionCombo);
  RunOf(mode) = {};
  SilenceWarning();
  SetPeriod(mode.timer, 0);
  PerformPowerAction(action, /*force=*/true);
}

// The warning speaks for the running schedule whose action comes first, while that is a
// minute or less away; the time it has been shown counts from the look that first shows it for
// that schedule. A schedule that overran shows its wait in the line too.
void UpdateWarning(int64_t now) {
  const ScheduleMode* first = nullptr;
  Look firstLook;
  for (const ScheduleMode* mode : kModes) {
    if (!Running(*mode)) continue;
    const Look look = PeekAtRun(RunOf(*mode), g_schedule.*mode->target, g_schedule.*mode->elapsed, now);
    if (!first || look.requestIn < firstLook.requestIn) {
      first = mode;
      firstLook = look;
    }
  }
  if (!first || firstLook.requestIn > kLongestWarningSeconds) {
    SilenceWarning();
    return;
  }
  for (const ScheduleMode* mode : kModes) {
    if (mode != first) RunOf(*mode).warned = false;
  }
  ScheduleRun& run = RunOf(*first);
  if (!run.warned) {
    run.warned = true;
    run.warnedAt = now;
  }
  ShowLastWarning(firstLook.requestIn);
  if (run.overran) ShowRemaining(firstLook.requestIn);
}

// Looks at every running schedule now: `tickOf` is the mode whose timer ticked (it counts one
// and shows its line), `showLines` has every mode show its line. One that is due acts, and the
// look starts again with the clock read afresh: the action may have taken the computer to
// sleep for hours.
void LookAtSchedules(const ScheduleMode* tickOf, bool showLines) {
  for (;;) {
    const int64_t now = ScheduleNow();
    const ScheduleMode* fired = nullptr;
    for (const ScheduleMode* mode : kModes) {
      if (!Running(*mode)) continue;
      const bool tick = mode == tickOf;
      const Look look = LookAtRun(RunOf(*mode), g_schedule.*mode->target, g_schedule.*mode->elapsed, now, tick);
      if (look.due) {
        fired = mode;
        Fire(*mode);
        break;
      }
      if ((tick || showLines) && look.hasLine) ShowRemaining(look.lineSeconds);
    }
    if (!fired) {
      UpdateWarning(now);
      return;
    }
    tickOf = nullptr;  // counted already
  }
}

// The schedule the warning speaks for, if any.
const ScheduleMode* WarnedMode() {
  for (const ScheduleMode* mode : kModes) {
    if (Running(*mode) && RunOf(*mode).warned) return mode;
  }
  return nullptr;
}

}  // namespace

int32_t TruncateToInt(double value) { return LowBits32(value); }

const ScheduleState& CurrentScheduleState() { return g_schedule; }

void ResetScheduleState() { g_schedule = ScheduleState(); }

void StartStopClicked() {
  const int64_t now = ScheduleNow();
  // Every press aims at-time mode afresh, whichever mode it acts on.
  AimAtTime(now);
  if (IsChecked(CountdownRadio)) {
    // Also on a stop: the target follows the fields as they stand at each press.
    g_schedule.CountdownTarget = CountdownSeconds();
    ToggleMode(kCountdownMode, now);
  } else if (IsChecked(AtTimeRadio)) {
    ToggleMode(kAtTimeMode, now);
  }
  LookAtSchedules(nullptr, false);
}

void CountdownTick() { LookAtSchedules(&kCountdownMode, false); }

void AtTimeTick() { LookAtSchedules(&kAtTimeMode, false); }

void ComputerResumed() { LookAtSchedules(nullptr, true); }

// The local clock or its zone changed: at-time mode aims at the same moment of the local
// clock, from where the clock now stands.
void ClockChanged() {
  if (Running(kAtTimeMode)) {
    g_schedule.AtTimeTarget = TargetFromStart(g_schedule.AtTimeRun.startedAt, ScheduleNow(),
                                              SecondsUntil(g_schedule.AtTimeMoment));
  }
  LookAtSchedules(nullptr, true);
}

// As a press that stops that schedule: its timer, the caption, the line; and the warning goes.
void CancelClicked() {
  if (const ScheduleMode* mode = WarnedMode()) StopMode(*mode);
}

// The schedule's action comes ten minutes later than it would have; the warning goes, and comes
// back when a minute is left again.
void PostponeClicked() {
  const ScheduleMode* mode = WarnedMode();
  if (!mode) return;
  g_schedule.*mode->target =
      PostponeRun(RunOf(*mode), g_schedule.*mode->target, ScheduleNow(), kPostponeSeconds);
  SilenceWarning();
}

}  // namespace tamrivo
