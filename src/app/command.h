// A command from the command line, applied to MainWindow as a user would apply it, and the
// texts that tell a user how to write one.
#pragma once

#include <cstdint>

#include "services/command_line.h"
#include "services/text.h"

namespace tamrivo {

// The exit codes of a start with a command.
inline constexpr int32_t kCommandDone = 0;
inline constexpr int32_t kNothingToCancel = 1;  // also: the running Tamrivo did not answer
inline constexpr int32_t kWrongCommandLine = 2;

// Applies the command to the loaded MainWindow. A schedule selects the action, checks the mode's
// radio, fills the mode's fields, stops every running schedule and presses StartStopButton;
// cancel stops every running schedule; a bare start shows the window and brings it to the
// front. Returns the exit code for the start that gave the command.
int32_t ApplyCommand(const Command& command);

// The usage, and the message of a wrong command line: what is wrong with which word, then the
// usage (GBK).
const char* CommandUsage();
OwnedText WrongCommandLineMessage(const ParsedCommand& parsed);

}  // namespace tamrivo
