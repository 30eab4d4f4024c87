// The command line: what a script or a scheduled task asks of Tamrivo, read from the line as
// Windows splits it. Words are read without regard to case; digits, the colon and the letters
// may be full-width, as the input fields take digits. No Win32 here: the line comes as wide
// characters (UTF-16 on Windows), and the program applies the command to MainWindow's fields
// as a user would.
//
//   (nothing)                 open Tamrivo, or show the one that runs
//   ACTION in AMOUNT          a countdown: 45s, 90m, 1.5h; a bare number is seconds
//   ACTION at HH:MM           at a clock time, 24-hour
//   ACTION after PROCESS      when the program ends: a process id, or a file name such as x.exe
//   ACTION after idle AMOUNT  when no key or mouse has been touched for AMOUNT (as with "in")
//   ACTION after quiet AMOUNT [cpu PERCENT|off] [network RATE|off]
//                             when the computer has used less than both for AMOUNT
//   ACTION after PROCESS quiet AMOUNT [cpu PERCENT|off] [io RATE|off]
//                             when the program (every process of the name, or the id) has
//                             used less than both for AMOUNT
//   cancel                    stop every running schedule
//   status                    what runs: one line per running schedule
//   help, /?, -h, --help      the usage
//   ACTION: shutdown restart logoff standby hibernate, or 关机 重启 注销 休眠 冬眠
//   PERCENT: 0.1 to 100 in tenths, with or without %: 5, 5%, 2.5%
//   RATE: a number and B/s, KB/s or MB/s (1 KB = 1024 bytes), from 1B/s to 1024MB/s, in whole
//         bytes or tenths of a KB: 100KB/s, 1.5MB/s, 512B/s
// A quiet trigger's measures follow AMOUNT in any order, each at most once (a second one is an
// extra word); a word there that is not a measure of its form is unknown, `network` for a
// program and `io` for the computer too. `off` leaves a measure out, but not both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tamrivo {

// Resident is the start that a start with a schedule command makes when no Tamrivo runs: the
// program, taking commands. Its switch is not in the usage.
enum class CommandKind : uint8_t {
  Show,
  Countdown,
  AtTime,
  Cancel,
  Help,
  Status,
  Resident,
  AfterProcess,
  AfterIdle,
  AfterQuiet,
};
inline constexpr wchar_t kResidentSwitch[] = L"--resident";

// What a command can hold, named once: the reader makes commands of them, a handed-over
// command is checked against them, and the fields take their item values.
inline constexpr double kLargestCountdownSeconds = 2147483647.0;
inline constexpr int32_t kHoursItem = 3600, kMinutesItem = 60, kSecondsItem = 1;  // UnitCombo
inline constexpr int32_t kMorningItem = 12, kAfternoonItem = 24;                  // HalfDayCombo
inline constexpr int32_t kFirstAction = 1, kLastAction = 5;  // ActionCombo: 关机 ... 冬眠
// A program's file name: at most this many characters, ending in .exe.
inline constexpr std::size_t kLongestProcessName = 255;
// A quiet trigger's floors when the line names none. The computer is quiet when it uses little
// CPU across all its processors and little network; a program's CPU is a share of one
// processor, so that one busy thread on a computer of many is not taken for quiet. Traffic
// under 100 KB/s is background chatter.
inline constexpr double kComputerCpuPercent = 10.0, kComputerBytesPerSecond = 100 * 1024.0;
inline constexpr double kProgramCpuPercent = 5.0, kProgramBytesPerSecond = 100 * 1024.0;
// The range of a floor: CPU from 0.1 % in tenths, traffic from 1 B/s to 1024 MB/s.
inline constexpr double kLeastCpuPercent = 0.1, kMostCpuPercent = 100.0;
inline constexpr double kLeastBytesPerSecond = 1.0, kMostBytesPerSecond = 1024.0 * 1024 * 1024;

// A command as MainWindow's fields hold it.
struct Command {
  CommandKind kind = CommandKind::Show;
  int32_t action = 0;      // Countdown and AtTime: 1 shut down ... 5 hibernate
  double amount = 0;       // Countdown: CountEdit, at least 1 in its unit...
  int32_t unit = 1;        // ... which is UnitCombo's item value: 3600, 60 or 1
  int32_t hour = 0;        // AtTime: HourEdit, 1..12
  int32_t minute = 0;      // MinuteEdit, 0..59
  bool afternoon = false;  // HalfDayCombo: 下午, where 12 is midnight
  // AfterProcess: the process's id, or 0 and the program's file name as given. AfterIdle takes
  // its amount and unit as a countdown does. AfterQuiet takes both: the time to be quiet as a
  // countdown's amount, and the program as AfterProcess, or none for the whole computer.
  uint32_t processId = 0;
  std::wstring processName;
  // AfterQuiet: the floors that count as quiet, CPU in percent and traffic (network for the
  // computer, I/O for a program) in bytes per second; 0 leaves that measure out.
  double cpuPercent = 0;
  double bytesPerSecond = 0;
  friend bool operator==(const Command&, const Command&) = default;
};

enum class CommandError : uint8_t {
  None,
  UnknownWord,   // `word` is no action or command
  MissingValue,  // `word` needs a word after it
  ExtraWord,     // `word` follows a complete command
  BadAmount,     // `word` is no amount from 1 s to 2147483647 s
  BadTime,       // `word` is no time from 00:00 to 23:59
  BadProcess,    // `word` is no process id and no file name ending in .exe
  // Found by the start, which looks at the running programs: `word` names none of them, or
  // one that this program may not wait on.
  NoSuchProcess,
  MayNotWait,
  OnTamrivo,  // `word` is Tamrivo itself, which does not end while it waits
  // The reader's again, on a quiet trigger's measures.
  BadPercent,       // `word` is no percentage from 0.1 to 100 in tenths
  BadRate,          // `word` is no rate from 1B/s to 1024MB/s
  NothingMeasured,  // both measures of a quiet trigger are `word` (off)
};

struct ParsedCommand {
  Command command;
  CommandError error = CommandError::None;
  std::wstring word;  // the word the error names
  bool ok() const { return error == CommandError::None; }
};

// Whether the command is one that the reader can make: every field in its range, the amount at
// least 1 in its unit (CountEdit's rule makes anything less 1) and within the largest target.
bool CommandHolds(const Command& command);

// A file name that a program can have and that ends in .exe, in any case, without a folder.
bool IsProcessName(std::wstring_view name);

// A floor that a quiet trigger can have: a CPU share in its range and in tenths of a percent,
// a rate in its range and in whole bytes or tenths of a KB. These are what the reader can make,
// so a floor prints exactly as it was given.
bool IsCpuFloor(double percent);
bool IsRateFloor(double bytesPerSecond);

// A quiet or process trigger that waits on a program rather than on the whole computer.
bool WaitsOnProgram(const Command& command);

// The action's command word ("shutdown" ... "hibernate"); empty outside the actions.
std::string_view ActionWord(int32_t action);

// The words of a command line as CommandLineToArgvW gives them, the program's name first:
// blanks part them, quotes group them, and backslashes before a quote escape it.
std::vector<std::wstring> SplitCommandLine(std::wstring_view line);

// The command in the words that follow the program's name.
ParsedCommand ParseCommand(const std::vector<std::wstring>& arguments);

// SplitCommandLine, then ParseCommand of all but the first word.
ParsedCommand ParseCommandLine(std::wstring_view line);

}  // namespace tamrivo
