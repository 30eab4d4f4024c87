// What a trigger from the command line watches and measures, and how the line and `status` tell
// of it: the programs it waits on (by id, or every one of a name, also those that start later),
// the counters a quiet trigger samples, and whether someone plainly watches the screen. The
// rules are services/schedules.h's; here they meet the process watch and the counters.
#pragma once

#include <cstdint>
#include <optional>

#include "services/command_wire.h"
#include "services/schedules.h"
#include "ui/shell/process_watch.h"

namespace tamrivo {

// A trigger opened and ready to start: what it waits for, and the watch on its programs (none
// for an idle trigger or a quiet one on the computer).
struct PreparedTrigger {
  TriggerWait wait;
  uint32_t processId = 0;    // given by id
  std::wstring processName;  // given by name, or the file name of the program with that id
  bool onProgram = false;    // a program's, not the computer's
  std::optional<ProcessWatch> watch;
};

// Opens the trigger's programs and sets up the watch on them, with this Tamrivo's own rights,
// before anything changes. Done, or the refusal: MayNotWait, OnTamrivo, or Failed when the
// system would not set up the watch.
CommandAnswer PrepareTrigger(const Command& command, std::optional<PreparedTrigger>& prepared);

// Makes it the trigger that the line, `status` and the host's calls speak of; its counters are
// read once, as the base of the first sample. Before the schedules start it.
void InstallTrigger(PreparedTrigger& prepared);
// Starts its watch, once the schedules have started it.
void StartTriggerWatch(PreparedTrigger& prepared);
// The trigger stopped or acted: its watch and its counters go.
void EndTrigger();

// The host's calls for a trigger (see ScheduleHost).
std::optional<ActivityRates> MeasureTrigger();
bool WatchProgramsAgain();
bool SomeoneWatchingNow();

// The line while the trigger waits: what for, and how it stands. Written only when it changed.
void ShowWaitingLine(const Schedules& schedules, int64_t now);

// The waiting trigger as `status` tells of it, for `action`.
ScheduleReport ReportWaitingTrigger(const Schedules& schedules, int64_t now, int32_t action);

}  // namespace tamrivo
