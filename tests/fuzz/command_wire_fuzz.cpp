// Feeds arbitrary bytes to the checks of the records that other programs can send: a command
// handed to the running Tamrivo, and the status report that comes back to a start. What a
// check takes must hold as the reader makes commands, and must travel again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "services/command_wire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tamrivo;
  if (const std::optional<HandedCommand> handed = CommandFromWire(data, size)) {
    const CommandKind kind = handed->command.kind;
    if (!CommandHolds(handed->command) || kind == CommandKind::Help ||
        kind == CommandKind::Resident) {
      std::abort();
    }
    const WireCommand again = ToWire(*handed);
    const std::optional<HandedCommand> back = CommandFromWire(&again, sizeof again);
    if (!back || !(back->command == handed->command)) std::abort();
  }
  if (const auto reports = StatusFromWire(data, size)) {
    if (reports->size() > kMostReports) std::abort();
    for (const ScheduleReport& report : *reports) {
      const std::wstring line = StatusLine(report);
      if (line.find(report.awaits == Awaited::Moment ? L" in " : L" after ") == std::wstring::npos)
        std::abort();
      if (report.awaits == Awaited::Quiet && line.find(L" quiet ") == std::wstring::npos)
        std::abort();
    }
    const WireStatus again = ToWire(*reports);
    if (StatusFromWire(&again, sizeof again) != reports) std::abort();
  }
  return 0;
}
