// Where a running schedule stands: the arithmetic of the two schedules, apart from the windows.
//
// A schedule measures its time on the schedule clock (milliseconds, monotonic, counting on
// through a stopped thread, stand-by and hibernation) from its start. Its one-second timer's
// ticks only decide when to look. When every tick comes on time, the k-th tick after the start
// shows target - k + 1 seconds left and the (target + 2)-th requests the action, about
// target + 2 seconds after the start: that moment is the schedule's due moment. A tick that
// comes late (ticks merged while the thread was blocked or the computer slept) shows the time
// left by the clock, so a late tick never moves the due moment; a tick that comes early, or a
// tick raised with the clock standing still, counts as one tick.
//
// Before a schedule's action comes, its last warning must have been on screen: a schedule
// that falls due while its warning was shown acts at once; one that falls due without it (the
// due moment passed while the thread was blocked or the computer slept) has overrun, and acts
// only once the warning has been shown for 60 seconds, or for the schedule's own length when
// that is shorter. No Win32 here: the scheduler applies the outcomes to the windows.
#pragma once

#include <cstdint>

namespace tamrivo {

// The last warning shows for at most this long before an overrun schedule acts.
inline constexpr int32_t kLongestWarningSeconds = 60;

struct ScheduleRun {
  int64_t startedAt = 0;   // the schedule clock at the start, in ms
  int32_t length = 0;      // seconds from the start to the due moment, as first aimed
  bool warned = false;     // the last warning speaks for this schedule now
  int64_t warnedAt = 0;    // since when (schedule clock, ms)
  bool overran = false;    // fell due before its warning had been shown

  friend bool operator==(const ScheduleRun&, const ScheduleRun&) = default;
};

// A new run from `now`, with `target` seconds until its last on-time line.
ScheduleRun StartRun(int64_t now, int32_t target);

// What a look at a running schedule found.
struct Look {
  bool due = false;          // request the action now
  bool hasLine = false;      // there is a remaining-time line to show (not before the first
                             // second has passed)
  int32_t lineSeconds = 0;   // the seconds that the remaining-time line shows
  int32_t requestIn = 0;     // seconds until the action is requested: the warning's number
};

// Looks at the schedule at `now`. A tick of the schedule's own timer counts one in `counted`
// (the ticks that did not fire) and catches up with the clock; any other look (a resume, a
// change of the clock, the other schedule's tick) changes no count. A schedule found due
// without its warning is marked overrun.
Look LookAtRun(ScheduleRun& run, int32_t target, int32_t& counted, int64_t now, bool tick);

// The same look without changing anything: what a look now would find, as if overrun where it
// would be marked so.
Look PeekAtRun(const ScheduleRun& run, int32_t target, int32_t counted, int64_t now);

// The target that puts the due moment of a run started at `startedAt` at least `secondsFromNow`
// (plus the two seconds of the on-time ticks) after `now`: for a schedule aimed afresh at a
// moment of the wall clock without restarting its ticks.
int32_t TargetFromStart(int64_t startedAt, int64_t now, int32_t secondsFromNow);

// Moves a run's action `seconds` later than it would have come and takes its warning away.
// An overrun run waiting for its warning comes that much later than the wait would have ended.
// Returns the new target.
int32_t PostponeRun(ScheduleRun& run, int32_t target, int64_t now, int32_t seconds);

}  // namespace tamrivo
