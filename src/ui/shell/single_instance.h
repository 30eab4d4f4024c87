// One Tamrivo per user session. The first Tamrivo of the session owns a named object in the
// session's namespace; a later start finds its MainWindow and hands it the command from its own
// command line (WM_COPYDATA, bounded by a timeout), and ends. The receiving window takes such
// a command as input from any program: a marker, an exact size and every field checked, and
// anything else ignored. No Win32 types here.
#pragma once

#include <cstdint>
#include <string>

#include "services/command_line.h"
#include "ui/engine/form.h"

namespace tamrivo {

// A command as it travels in WM_COPYDATA: the data's marker, then a fixed layout without
// pointers, itself marked and sized. A receiver checks every field.
inline constexpr uint32_t kCommandMarker = 0x5456524D;  // "MRVT"
struct WireCommand {
  uint32_t marker = kCommandMarker;
  uint32_t size = sizeof(WireCommand);
  uint32_t kind = 0;  // CommandKind
  int32_t action = 0;
  double amount = 0;
  int32_t unit = 0;
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t afternoon = 0;  // 0 or 1
};

// The command line of this process, as Windows holds it.
std::wstring ProcessCommandLine();

// Claims the session's named object, which the process then holds until it ends. False when
// another process holds it already: a Tamrivo runs, or a program that took the same name.
bool ClaimFirstInstance();

enum class HandOver : uint8_t {
  Done,             // the running Tamrivo applied the command
  NothingToCancel,  // it runs no schedule to cancel
  NoAnswer,         // its window did not answer in time
  NoWindow,         // no Tamrivo window answers at all
};

// Hands the command to the MainWindow of the Tamrivo that runs (a window of the program's class
// with `form`'s title), waiting at most 5 s for its answer; a window that is starting up is
// waited for as long.
HandOver HandCommandOver(const Command& command, const Form& form);

// What the receiving program does with a command: 0 done, 1 nothing to cancel.
using CommandReceiver = int32_t (*)(const Command& command);

// Windows of `form` pass every well-formed command that another Tamrivo hands over to the
// receiver; anything else sent as WM_COPYDATA is ignored and changes nothing.
void ReceiveCommands(const Form& form, CommandReceiver receiver);

}  // namespace tamrivo
