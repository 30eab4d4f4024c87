// One Tamrivo per user session. The first Tamrivo of the session owns a named object in the
// session's namespace, and its MainWindow, once loaded, takes commands: it carries a mark that
// does not change with the version, by which a later start finds it, and is trusted only when
// its process runs at an integrity level no lower than the start's. A later start hands its
// command over (WM_COPYDATA, with the start's deadline, each send bounded by the time left)
// and ends with the answer; a start with a schedule starts a Tamrivo of its own when none
// runs. The receiving window takes such a command as input from any program: a marker, an
// exact size and every field checked, anything else ignored, and a command past its deadline
// refused. So does a start with the report that `status` brings back. No Win32 types here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "services/command_wire.h"
#include "services/hand_over.h"
#include "ui/engine/form.h"

namespace tamrivo {

// The command line of this process, as Windows holds it.
std::wstring ProcessCommandLine();

// Whether this process is to be the session's Tamrivo (ClaimInstance's steps): Owned when it
// owns the session's name, which it then holds until it ends; Another when a trusted Tamrivo
// takes commands; NameHeld when a program holds the name and shows no such window in time.
InstanceClaim ClaimSessionInstance();

struct HandOverOutcome {
  HandOverResult result = HandOverResult::NoTamrivo;
  std::vector<ScheduleReport> reports;  // status: what runs, as the Tamrivo reported it
};

// Hands the command to the Tamrivo that runs in the session. When none runs, `startsTamrivo`
// starts this program as the session's Tamrivo, with nothing inherited from this process, and
// hands the command to it once it takes commands. Returns within kHandOverBound + kAnswerGrace.
HandOverOutcome HandCommandOver(const Command& command, bool startsTamrivo);

// What the receiving program does with a command: Done, NothingToDo (nothing to cancel,
// nothing scheduled), or a refusal that changed nothing (MayNotWait, OnTamrivo, Failed). For
// status it lists what runs in `reports`.
using CommandReceiver = CommandAnswer (*)(const Command& command,
                                          std::vector<ScheduleReport>& reports);

// The loaded window of `form` takes commands from now on: well-formed ones that another start
// hands over go to the receiver, one at a time; anything else sent as WM_COPYDATA is ignored
// and changes nothing. While a window of the form is loading or ending, a command is answered
// "not ready", and while the receiver applies one, "busy".
void ReceiveCommands(const Form& form, CommandReceiver receiver);

}  // namespace tamrivo
