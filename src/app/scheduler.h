// The schedule state shared by the schedule handlers (declared in handlers.h: the start and
// stop press, the two timers' ticks, suspend, resume and clock change, the last warning's
// buttons), and the number conversion they use.
#pragma once

#include <cstdint>
#include <vector>

#include "services/command_wire.h"
#include "services/schedules.h"

namespace tamrivo {

// The last remaining time the line showed, by either mode, and its hours, minutes (0..59) and
// seconds (0..59). All is 0 when the process starts.
struct ScheduleState {
  int32_t RemainingTotal = 0;
  int32_t RemainingHours = 0;
  int32_t RemainingMinutes = 0;
  int32_t RemainingSeconds = 0;
  friend bool operator==(const ScheduleState&, const ScheduleState&) = default;
};

// The value truncated toward zero, keeping the low 32 bits of the whole number (two's
// complement): 2.9 gives 2, -2.9 gives -2, 4294967297.5 gives 1. Defined for every double:
// NaN and the infinities give 0.
int32_t TruncateToInt(double value);

// Starts the trigger of an `after` command in place of every running schedule, with the
// command's action selected: a watch on the programs, or an idle wait. Done, or a refusal that
// changes nothing (the running schedules, the action, the line): a program this Tamrivo may not
// open (MayNotWait), a trigger on this Tamrivo itself (OnTamrivo), a watch the system would not
// set up (Failed).
CommandAnswer StartTrigger(const Command& command);

// The trigger's watch: every program it watches has ended, or one of them has.
void TriggerProgramsEnded();
void TriggerProgramEnded();

// Writes the remaining-time line, unless it shows that line already.
void WriteRemainingLine(const char* line);

// Stops every running schedule as a press on its mode would; false when none ran.
bool StopEverySchedule();

// The running schedules as `status` tells of them, by mode: the action selected now (the one
// that a running schedule asks for), the seconds its line shows, the moment it aims at, and
// whether the warning is up for it.
std::vector<ScheduleReport> ReportSchedules();

// For tests: the state and the running schedules as they stand, and back to the start-up
// state (no schedule runs; the timers are left as they are).
const ScheduleState& CurrentScheduleState();
const Schedules& CurrentSchedules();
void ResetScheduleState();

}  // namespace tamrivo
