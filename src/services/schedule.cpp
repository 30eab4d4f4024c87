#include "services/schedule.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace tamrivo {
namespace {

constexpr int64_t kSecond = 1000;    // ms
constexpr int64_t kOnTimeTicks = 2;  // the due moment lies two ticks past the target's seconds

int64_t CeilDiv(int64_t value, int64_t divisor) {
  const int64_t quotient = value / divisor;
  return (value % divisor != 0 && value > 0) ? quotient + 1 : quotient;
}

int32_t Saturated(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

bool Reached(const Schedule& schedule, Clocks now) {
  if (schedule.notBefore && now.schedule < *schedule.notBefore) return false;
  return schedule.aim.clock == Aim::Clock::Schedule ? now.schedule >= schedule.aim.at
                                                    : now.wall >= schedule.aim.at;
}

int64_t WarningMilliseconds(const Schedule& schedule) {
  return std::clamp<int64_t>(schedule.length, 1, kLongestWarningSeconds) * kSecond;
}

// Where an overrun schedule's wait ends: its warning's time counts from the warning's showing,
// or from now while it has not shown.
int64_t WaitEnd(const Schedule& schedule, Clocks now) {
  return schedule.warnedSince.value_or(now.schedule) + WarningMilliseconds(schedule);
}

int64_t MillisecondsLeft(const Schedule& schedule, Clocks now) {
  if (schedule.overran) return WaitEnd(schedule, now) - now.schedule;
  const int64_t left = schedule.aim.clock == Aim::Clock::Schedule
                           ? schedule.aim.at - now.schedule
                           : (schedule.aim.at - now.wall) * kSecond;
  return schedule.notBefore ? std::max(left, *schedule.notBefore - now.schedule) : left;
}

}  // namespace

Schedule StartCountdown(Clocks now, int32_t seconds) {
  const int64_t length = int64_t{seconds} + kOnTimeTicks;
  return {.startedAt = now.schedule,
          .aim = {.clock = Aim::Clock::Schedule, .at = now.schedule + length * kSecond},
          .length = length,
          .lookedAt = now.schedule};
}

Schedule StartAtTime(Clocks now, int64_t moment) {
  const int64_t due = moment + kOnTimeTicks;
  return {.startedAt = now.schedule,
          .aim = {.clock = Aim::Clock::Wall, .at = due},
          .length = due - now.wall,
          .lookedAt = now.schedule};
}

Schedule StartLastMinute(Clocks now) {
  const int64_t length = kLongestWarningSeconds + 1;
  // Started a second ago, so that the line shows the number with the warning from the first look.
  return {.startedAt = now.schedule - kSecond,
          .aim = {.clock = Aim::Clock::Schedule, .at = now.schedule + length * kSecond},
          .length = length,
          .lookedAt = now.schedule};
}

ScheduleView See(const Schedule& schedule, Clocks now) {
  const bool hasLine = now.schedule - schedule.startedAt >= kSecond;
  if (schedule.held) return {.hasLine = hasLine, .warns = true, .held = true};
  // The line shows the whole seconds left before the last one: 0 during the last second.
  const int32_t seconds =
      Saturated(std::max<int64_t>(CeilDiv(MillisecondsLeft(schedule, now), kSecond) - 1, 0));
  const bool due =
      schedule.warnedSince.has_value() &&
      (schedule.overran ? now.schedule >= WaitEnd(schedule, now) : Reached(schedule, now));
  return {.due = due,
          .hasLine = hasLine,
          .seconds = seconds,
          .warns = schedule.overran || seconds <= kLongestWarningSeconds};
}

void Look(Schedule& schedule, Clocks now) {
  const bool blind = schedule.suspended || now.schedule - schedule.lookedAt > kLongestLookGap;
  schedule.lookedAt = std::max(schedule.lookedAt, now.schedule);
  schedule.suspended = false;
  if (schedule.overran && !schedule.heldBefore && !Reached(schedule, now)) {
    schedule.overran = false;
  }
  // An at-time schedule whose clock was set back before its moment waits for it again.
  if (schedule.held && !Reached(schedule, now)) schedule.held = false;
  if (!blind) {
    if (!schedule.overran && Reached(schedule, now) && !schedule.warnedSince)
      schedule.overran = true;
    return;
  }
  // Whatever the warning showed before the gap, nobody may have seen it: its time on screen
  // counts again from here.
  if (schedule.warnedSince) schedule.warnedSince = now.schedule;
  if (Reached(schedule, now)) schedule.overran = true;
}

void NoteHeld(Schedule& schedule, Clocks now, bool held) {
  if (held) {
    schedule.held = true;
    return;
  }
  if (!schedule.held) return;
  // Whoever used the computer meanwhile may have left just now: the warning's time counts
  // afresh from this look.
  schedule.held = false;
  schedule.overran = true;
  schedule.heldBefore = true;
  if (schedule.warnedSince) schedule.warnedSince = now.schedule;
}

void NoteSuspend(Schedule& schedule) { schedule.suspended = true; }

void NoteWarned(Schedule& schedule, Clocks now) {
  if (!schedule.warnedSince) schedule.warnedSince = now.schedule;
}

void NoteUnwarned(Schedule& schedule) { schedule.warnedSince.reset(); }

void Postpone(Schedule& schedule, Clocks now, int32_t seconds) {
  // A click handled before the first look after a stall: the stall has made the schedule wait
  // for a fresh warning, and that wait is what the click moves.
  Look(schedule, now);
  if (schedule.overran) {
    schedule.aim = {.clock = Aim::Clock::Schedule,
                    .at = WaitEnd(schedule, now) + int64_t{seconds} * kSecond};
    schedule.overran = false;
  } else {
    schedule.aim.at +=
        schedule.aim.clock == Aim::Clock::Schedule ? int64_t{seconds} * kSecond : seconds;
  }
  // A held action waited for no moment of its own: it comes `seconds` after the click.
  if (std::exchange(schedule.held, false)) {
    schedule.aim = {.clock = Aim::Clock::Schedule, .at = now.schedule + int64_t{seconds} * kSecond};
  }
  schedule.heldBefore = false;
  schedule.notBefore = now.schedule + int64_t{seconds} * kSecond;
  schedule.length += seconds;
  schedule.warnedSince.reset();
}

}  // namespace tamrivo
