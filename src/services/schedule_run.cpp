#include "services/schedule_run.h"

#include <algorithm>
#include <limits>

namespace tamrivo {
namespace {

constexpr int64_t kSecond = 1000;  // ms
constexpr int64_t kOnTimeTicks = 2;  // the due moment lies two ticks past the last line's target

int64_t FloorDiv(int64_t value, int64_t divisor) {
  const int64_t quotient = value / divisor;
  return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

int64_t CeilDiv(int64_t value, int64_t divisor) { return -FloorDiv(-value, divisor); }

int32_t Saturated(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// Seconds the schedule has run at the look, as on-time ticks would have counted them before
// this look's own count: the larger of the ticks counted and the clock's whole seconds.
int64_t ElapsedAt(int32_t counted, int64_t sinceStart, bool tick) {
  const int64_t byClock = FloorDiv(sinceStart, kSecond) - 1;
  const int64_t byTicks = tick ? int64_t{counted} : int64_t{counted} - 1;
  return std::max(byClock, byTicks);
}

int64_t WarningMilliseconds(const ScheduleRun& run) {
  return std::clamp<int64_t>(run.length, 1, kLongestWarningSeconds) * kSecond;
}

// Where an overrun run's wait for its warning ends: the warning's time counts from its first
// showing.
int64_t WaitEnd(const ScheduleRun& run, int64_t now) {
  return (run.warned ? run.warnedAt : now) + WarningMilliseconds(run);
}

}  // namespace

ScheduleRun StartRun(int64_t now, int32_t target) {
  return {.startedAt = now, .length = Saturated(int64_t{target} + kOnTimeTicks)};
}

Look LookAtRun(ScheduleRun& run, int32_t target, int32_t& counted, int64_t now, bool tick) {
  const int64_t elapsed = ElapsedAt(counted, now - run.startedAt, tick);
  if (!run.overran && elapsed > target) {
    if (run.warned) return {.due = true};
    run.overran = true;
  }
  if (run.overran) {
    const int64_t end = WaitEnd(run, now);
    if (run.warned && now >= end) return {.due = true};
    const int32_t left = Saturated(CeilDiv(end - now, kSecond));
    return {.hasLine = true, .lineSeconds = left, .requestIn = left};
  }
  if (tick) counted = Saturated(elapsed + 1);
  return {.hasLine = elapsed >= 0,
          .lineSeconds = Saturated(target - elapsed),
          .requestIn = Saturated(std::max<int64_t>(target - elapsed + 1, 0))};
}

Look PeekAtRun(const ScheduleRun& run, int32_t target, int32_t counted, int64_t now) {
  ScheduleRun copy = run;
  return LookAtRun(copy, target, counted, now, false);
}

int32_t TargetFromStart(int64_t startedAt, int64_t now, int32_t secondsFromNow) {
  return Saturated(int64_t{secondsFromNow} + CeilDiv(now - startedAt, kSecond));
}

int32_t PostponeRun(ScheduleRun& run, int32_t target, int64_t now, int32_t seconds) {
  int64_t postponed = int64_t{target} + seconds;
  if (run.overran) {
    const int64_t due = WaitEnd(run, now) + int64_t{seconds} * kSecond;
    postponed = CeilDiv(due - run.startedAt, kSecond) - kOnTimeTicks;
  }
  run.length = Saturated(int64_t{run.length} + seconds);
  run.warned = false;
  run.overran = false;
  return Saturated(postponed);
}

}  // namespace tamrivo
