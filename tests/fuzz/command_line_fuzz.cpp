// Feeds arbitrary UTF-16 lines to the command-line reader. The sanitizers catch a read outside
// the line; the checks below catch a command that the fields could not hold, or a wrong word
// that is not a word of the line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "services/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Pairs of bytes as UTF-16 units, as Windows holds a command line.
  std::wstring line(size / 2, L'\0');
  for (size_t i = 0; i < line.size(); ++i)
    line[i] = static_cast<wchar_t>(data[2 * i] | data[2 * i + 1] << 8);
  const tamrivo::ParsedCommand parsed = tamrivo::ParseCommandLine(line);
  using tamrivo::CommandKind;
  if (!parsed.ok()) {
    if (parsed.word.size() > line.size()) std::abort();
    return 0;
  }
  const tamrivo::Command& c = parsed.command;
  if (c.kind == CommandKind::Countdown) {
    const double seconds = c.amount * c.unit;
    if (c.action < 1 || c.action > 5 || !(seconds >= 1.0) || seconds > 2147483647.0 * 1.0000001)
      std::abort();
    if (c.unit != 1 && c.unit != 60 && c.unit != 3600) std::abort();
    if (c.amount < 1.0 && c.unit != 1) std::abort();  // CountEdit's rule would make it 1
  }
  if (c.kind == CommandKind::AtTime) {
    if (c.action < 1 || c.action > 5 || c.hour < 1 || c.hour > 12 || c.minute < 0 || c.minute > 59)
      std::abort();
  }
  return 0;
}
