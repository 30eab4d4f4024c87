// A command from the command line, applied to MainWindow as a user would apply it, and the
// texts that tell a user how to write one.
#pragma once

#include <cstdint>
#include <vector>

#include "services/command_line.h"
#include "services/command_wire.h"
#include "services/text.h"
#include "system/processes.h"

namespace tamrivo {

// The exit codes of a start, each with one meaning.
inline constexpr int32_t kCommandDone = 0;
inline constexpr int32_t kNothingToDo = 1;  // nothing to cancel, or nothing scheduled
inline constexpr int32_t kWrongCommandLine = 2;
inline constexpr int32_t kNoOneToWarn = 3;  // started where no one could see the last warning
inline constexpr int32_t kUnreachable = 4;  // a Tamrivo runs but could not be reached

// Applies the command to the loaded MainWindow. A schedule selects the action, checks the mode's
// radio, fills the mode's fields, stops every running schedule and presses StartStopButton;
// cancel stops every running schedule; status lists the running ones in `reports`; a bare
// start shows the window and brings it to the front, and a window that must be answered first
// (AboutWindow) in front of it. NothingToDo when there was nothing to do: nothing to cancel,
// nothing scheduled; a trigger that cannot start is refused (StartTrigger) and changes nothing.
CommandAnswer ApplyCommand(const Command& command, std::vector<ScheduleReport>& reports);

// A trigger's programs (WaitsOnProgram), opened for the wait as they run now: the one with its
// id, or every one of its file name in this session. The error says why the trigger cannot wait
// on them: it names this Tamrivo itself (OnTamrivo), Tamrivo may not wait on one of them
// (MayNotWait), or none of them runs (NoSuchProcess). The start and the Tamrivo that runs each
// check here, and each for itself: they need not have the same rights.
struct TriggerPrograms {
  CommandError error = CommandError::None;
  HeldProcesses processes;
};
TriggerPrograms OpenTriggerPrograms(const Command& command);

// A command line as the start checked it, with the programs of a process trigger held open
// until the command has been handed over: while they are, none of their ids can come to name
// another program before the Tamrivo that runs has opened it.
struct CheckedCommand {
  ParsedCommand parsed;
  HeldProcesses held;
};

// The programs of a trigger that waits on them (a process trigger, or a quiet trigger on a
// program) must run when the command is given, each one that Tamrivo may wait on, and none of
// them this Tamrivo: the start looks, so that a script hears of a mistake at once. Other
// commands, a quiet trigger on the whole computer among them, pass as they are.
CheckedCommand WithProcessesChecked(ParsedCommand parsed);

// A trigger's command refused for the error, with the word that names its program.
ParsedCommand ProcessRefusal(const Command& command, CommandError error);

// The usage, and the message of a wrong command line: what is wrong with which word, then the
// usage (GBK).
const char* CommandUsage();
OwnedText WrongCommandLineMessage(const ParsedCommand& parsed);

}  // namespace tamrivo
