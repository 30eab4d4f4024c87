// The schedule state shared by the schedule handlers (declared in handlers.h: the start and
// stop press, the two timers' ticks, resume and clock change, the last warning's buttons), and
// the number conversion they use.
#pragma once

#include <cstdint>

#include "services/datetime.h"
#include "services/schedule_run.h"

namespace tamrivo {

// The process-wide state of the two schedules. All is 0 when the process starts and only the
// schedule handlers change it. A mode runs exactly while its timer's period is not 0; there
// is no running flag here.
struct ScheduleState {
  int32_t CountdownTarget = 0;   // seconds that countdown mode runs
  int32_t CountdownElapsed = 0;  // seconds counted since its start, by ticks and by the clock
  // Seconds from the start of at-time mode to the chosen clock time; before the start, from
  // the press.
  int32_t AtTimeTarget = 0;
  int32_t AtTimeElapsed = 0;     // seconds counted since its start, by ticks and by the clock
  // The last remaining time shown, by either mode, and its hours, minutes (0..59) and
  // seconds (0..59).
  int32_t RemainingTotal = 0;
  int32_t RemainingHours = 0;
  int32_t RemainingMinutes = 0;
  int32_t RemainingSeconds = 0;

  // Each running mode on the schedule clock, and whether the last warning speaks for it.
  ScheduleRun CountdownRun;
  ScheduleRun AtTimeRun;
  // The moment of the local clock that at-time mode aims at; a change of the clock aims at it
  // afresh.
  DateTime AtTimeMoment;

  friend bool operator==(const ScheduleState&, const ScheduleState&) = default;
};

// The value truncated toward zero, keeping the low 32 bits of the whole number (two's
// complement): 2.9 gives 2, -2.9 gives -2, 4294967297.5 gives 1. Defined for every double:
// NaN and the infinities give 0.
int32_t TruncateToInt(double value);

// For tests: the state as it stands, and back to the start-up state.
const ScheduleState& CurrentScheduleState();
void ResetScheduleState();

}  // namespace tamrivo
