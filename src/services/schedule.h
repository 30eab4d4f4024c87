// One running schedule as one record, and what a look at it finds.
//
// A countdown aims at a moment of the schedule clock (milliseconds, monotonic, counting on
// while the thread is blocked and while the computer sleeps); an at-time schedule aims at a
// moment of the local wall clock, so that it follows a change of the clock or its zone. Either
// way the due moment lies two seconds past the last on-time line: with ticks on time the k-th
// tick after the start shows target - k + 1 seconds and the (target + 2)-th requests the
// action. What the line and the warning show and whether the action is due are one pure
// function of the record and the two clocks (See); ticks only decide when to look.
//
// The action comes only after the last warning has been on screen. A schedule that reaches its
// due moment without the warning up, or while the program could not look (no look for more
// than two seconds, or a suspend in between), has overrun: it acts only once the warning has
// been on screen for a minute, or for the schedule's length when that is shorter, counted from
// the last look after which the program could look again.
//
// A schedule that is due while another user's session is active is held: it does not act,
// its warning stays up and says why, and once the hold ends it waits as an overrun schedule
// does, for its warning's time on screen counted from the look that found the hold ended.
// No Win32 here.
#pragma once

#include <cstdint>
#include <optional>

namespace tamrivo {

// The two clocks a look reads.
struct Clocks {
  int64_t schedule = 0;  // the schedule clock, ms
  int64_t wall = 0;      // the local wall clock, whole seconds since 1899-12-30 00:00
};

// The warning shows while the action is this many seconds away or less, and an overrun
// schedule acts after its warning has been on screen this long (or its own length if shorter).
inline constexpr int32_t kLongestWarningSeconds = 60;
// Looks further apart than this mean the program could not look in between (ms).
inline constexpr int64_t kLongestLookGap = 2000;

// The due moment: on the schedule clock (ms) or on the wall clock (whole seconds).
struct Aim {
  enum class Clock : uint8_t { Schedule, Wall };
  Clock clock = Clock::Schedule;
  int64_t at = 0;
  friend bool operator==(const Aim&, const Aim&) = default;
};

struct Schedule {
  int64_t startedAt = 0;  // schedule clock, ms
  Aim aim;
  int64_t length = 0;      // seconds from the start to the due moment as aimed, with postponements
  int64_t lookedAt = 0;    // the last look (schedule clock, ms)
  bool suspended = false;  // the computer went to sleep after the last look
  std::optional<int64_t> warnedSince;  // the warning has spoken for it, on screen, since then
  bool overran = false;  // reached its due moment unwarned or while the program could not look
  // Ten minutes after the last postponement (schedule clock, ms): not due before, whatever the
  // wall clock does to an at-time aim.
  std::optional<int64_t> notBefore;
  bool held = false;  // due, and held while another user's session is active
  // Its hold has ended: it waits as an overrun one does, and a clock set back before its moment
  // does not end that wait, since the person who just left may still be there.
  bool heldBefore = false;
  friend bool operator==(const Schedule&, const Schedule&) = default;
};

// A countdown of `seconds`, due `seconds` + 2 s after `now`.
Schedule StartCountdown(Clocks now, int32_t seconds);
// An at-time schedule aimed at `moment` (whole seconds of the wall clock), due 2 s after it.
Schedule StartAtTime(Clocks now, int64_t moment);

// The record of a trigger whose event has come: the last warning comes at once, the line and
// the warning show 60, and the action comes after a minute on screen.
Schedule StartLastMinute(Clocks now);

// What a look at `now` finds.
struct ScheduleView {
  bool due = false;      // request the action now
  bool hasLine = false;  // a second has passed since the start: the line may show it
  int32_t seconds = 0;   // what the line and the warning show
  bool warns = false;    // the warning should speak for it
  bool held = false;     // the line and the warning say why it waits instead of a number
  friend bool operator==(const ScheduleView&, const ScheduleView&) = default;
};
ScheduleView See(const Schedule& schedule, Clocks now);

// A look at `now`, before See: notes whether the program could look since the last one, and
// marks the schedule overrun when it has reached its due moment unwarned or after such a gap;
// an at-time schedule whose wall clock was set back before its moment again aims at it again.
// A second look at the same clocks changes nothing.
void Look(Schedule& schedule, Clocks now);

// A look at a due or held schedule found another user's session active (`held`) or not. A
// hold that ends makes the schedule wait for its warning's time afresh from `now`.
void NoteHeld(Schedule& schedule, Clocks now, bool held);

// The computer is about to sleep: the next look comes after a gap, however short.
void NoteSuspend(Schedule& schedule);

// The warning is on screen for this schedule at `now` (kept if it already was), or not.
void NoteWarned(Schedule& schedule, Clocks now);
void NoteUnwarned(Schedule& schedule);

// The action comes `seconds` later than it would have: the due moment, or for an overrun
// schedule the end of its wait, which from then on stands on the schedule clock; and never
// sooner than `seconds` after `now`, whatever the wall clock does later. The record is first
// looked at `now`, so that a stall since the last look counts as it would have without the
// postponement. A held schedule's action comes `seconds` after `now`. The warning is taken away and
// comes back when a minute is left again.
void Postpone(Schedule& schedule, Clocks now, int32_t seconds);

}  // namespace tamrivo
