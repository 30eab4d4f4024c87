// Writes the seeds that the fuzz targets start from, and the command-line target's dictionary,
// into the folder it is given: seeds/<target>/ holds well-formed inputs of every form, found/
// <target>/ is emptied for what a run finds. The records are made by the code that makes them
// for real (ToWire), so that the seeds follow the layouts as they change; the lines and the
// dictionary's words are UTF-16, as the command-line target reads its bytes. A seed that the
// checks refuse would start a target from noise, so each one is read back first.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "services/command_line.h"
#include "services/command_wire.h"

namespace {

using namespace tamrivo;
namespace fs = std::filesystem;

void Fail(const std::string& what) {
  std::fprintf(stderr, "fuzz_seeds: %s\n", what.c_str());
  std::exit(1);
}

void Write(const fs::path& path, const void* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out) Fail("cannot write " + path.string());
}

std::string Utf16(std::wstring_view text) {
  std::string bytes;
  for (wchar_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8 & 0xFF);
  }
  return bytes;
}

// A word of the dictionary: its UTF-16 bytes, each escaped, in quotes.
std::string DictionaryEntry(std::wstring_view word) {
  std::string entry = "\"";
  for (char byte : Utf16(word)) {
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(byte));
    entry += escaped;
  }
  return entry + "\"\n";
}

// The lines: one of each form, the quiet triggers with their measures in several orders.
const std::wstring_view kLines[] = {
    L"t.exe shutdown in 45s",
    L"t.exe 冬眠 at ２２：５９",
    L"t.exe restart after render.exe",
    L"t.exe logoff after idle 30m",
    L"t.exe status",
    L"t.exe shutdown after quiet 10m",
    L"t.exe shutdown after quiet 10m cpu 15% network 1.5MB/s",
    L"t.exe shutdown after quiet 600 network off cpu 2.5",
    L"t.exe shutdown after chrome.exe quiet 5m io 512B/s cpu off",
    L"t.exe 关机 after 4711 ｑｕｉｅｔ ０．５ｈ ＩＯ ０．１ＫＢ／Ｓ ＣＰＵ ５％",
};

const std::wstring_view kWords[] = {
    L"in",  L"at",  L"after", L"idle", L"quiet",  L"cpu",    L"network", L"io",
    L"off", L"%",   L"B/s",   L"KB/s", L"MB/s",   L".exe",   L"％",      L"／",
    L"0.1", L"100", L"1024",  L"关机", L"cancel", L"status",
};

const Command kCommands[] = {
    {.kind = CommandKind::Countdown, .action = 1, .amount = 45, .unit = kSecondsItem},
    {.kind = CommandKind::AtTime, .action = 5, .hour = 10, .minute = 59, .afternoon = true},
    {.kind = CommandKind::AfterProcess, .action = 2, .processName = L"render.exe"},
    {.kind = CommandKind::AfterIdle, .action = 3, .amount = 30, .unit = kMinutesItem},
    {.kind = CommandKind::AfterQuiet,
     .action = 1,
     .amount = 10,
     .unit = kMinutesItem,
     .cpuPercent = kComputerCpuPercent,
     .bytesPerSecond = kComputerBytesPerSecond},
    {.kind = CommandKind::AfterQuiet,
     .action = 1,
     .amount = 5,
     .unit = kMinutesItem,
     .processName = L"chrome.exe",
     .bytesPerSecond = 102.4},
    {.kind = CommandKind::AfterQuiet,
     .action = 2,
     .amount = 300,
     .unit = kSecondsItem,
     .processId = 4711,
     .cpuPercent = 2.5},
};

const std::vector<ScheduleReport> kReports[] = {
    {{.action = 2, .seconds = 7179, .moment = 4'000'000'000}},
    {{.action = 1, .awaits = Awaited::ProcessEnd, .processName = L"render.exe", .running = 2}},
    {{.action = 1,
      .awaits = Awaited::Quiet,
      .quietSeconds = 600,
      .cpuPercent = 10,
      .bytesPerSecond = 100 * 1024.0,
      .measured = true,
      .cpuNow = 3.2,
      .bytesNow = 12 * 1024.0,
      .quietFor = 240}},
    {{.action = 1,
      .warning = true,
      .awaits = Awaited::Quiet,
      .processId = 4711,
      .processName = L"render.exe",
      .running = 1,
      .quietSeconds = 300,
      .bytesPerSecond = 1536.0}},
    {{.action = 3, .awaits = Awaited::Idle, .idleSeconds = 1800},
     {.action = 3, .seconds = 60, .moment = 4'000'000'000}},
};

// A folder of seeds, new and empty.
fs::path Fresh(const fs::path& path) {
  std::error_code error;
  fs::remove_all(path, error);
  if (!fs::create_directories(path, error)) Fail("cannot make " + path.string());
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) Fail("usage: fuzz_seeds FOLDER");
  const fs::path root = argv[1];
  for (const char* target : {"command_line_fuzz", "command_wire_fuzz", "status_reply_fuzz"}) {
    Fresh(root / "seeds" / target);
    Fresh(root / "found" / target);
  }

  int n = 0;
  for (std::wstring_view line : kLines) {
    if (!ParseCommandLine(line).ok()) Fail("a line the reader refuses");
    const std::string bytes = Utf16(line);
    Write(root / "seeds" / "command_line_fuzz" / std::to_string(n++), bytes.data(), bytes.size());
  }
  std::string dictionary;
  for (std::wstring_view word : kWords) dictionary += DictionaryEntry(word);
  Write(root / "seeds" / "command_line_fuzz.dict", dictionary.data(), dictionary.size());

  n = 0;
  for (const Command& command : kCommands) {
    const WireCommand wire = ToWire(HandedCommand{.command = command, .deadline = 1});
    if (!CommandFromWire(&wire, sizeof wire)) Fail("a command the receiver refuses");
    Write(root / "seeds" / "command_wire_fuzz" / std::to_string(n++), &wire, sizeof wire);
  }
  // The status reader's messages: a send begins, then the report from the window sent to
  // (sender 1, the status marker), as status_reply_fuzz.cpp frames them.
  int m = 0;
  for (const std::vector<ScheduleReport>& reports : kReports) {
    const WireStatus wire = ToWire(reports);
    if (!StatusFromWire(&wire, sizeof wire)) Fail("a report the start refuses");
    Write(root / "seeds" / "command_wire_fuzz" / std::to_string(n++), &wire, sizeof wire);
    std::string message = {'\xFF',
                           0,
                           0,
                           0,
                           1,
                           0,
                           static_cast<char>(sizeof wire & 0xFF),
                           static_cast<char>(sizeof wire >> 8)};
    message.append(reinterpret_cast<const char*>(&wire), sizeof wire);
    Write(root / "seeds" / "status_reply_fuzz" / std::to_string(m++), message.data(),
          message.size());
  }
  return 0;
}
