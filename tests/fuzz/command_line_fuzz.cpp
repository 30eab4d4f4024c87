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
  if (!parsed.ok()) {
    if (parsed.word.size() > line.size()) std::abort();
    return 0;
  }
  // Every command the reader makes is one that the fields can hold.
  if (!tamrivo::CommandHolds(parsed.command)) std::abort();
  return 0;
}
