// What travels between a start with a command and the Tamrivo that runs: the command, the
// answer, and the report that `status` asks for. Each is a fixed layout without pointers,
// marked and sized; the side that receives one checks every field, since any program can send
// such bytes. No Win32 here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "services/command_line.h"

namespace tamrivo {

inline constexpr uint32_t kCommandMarker = 0x5456524D;  // "MRVT"
inline constexpr uint32_t kStatusMarker = 0x5356524D;   // "MRVS"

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
  // Where the report of `status` goes: a window of the asking process (0: none).
  uint64_t replyWindow = 0;
  // The start gives up at this moment of the system's tick count (ms, never 0): a command that
  // arrives later is not applied, so that a start that reports no answer left nothing changed.
  int64_t deadline = 0;
  uint32_t asker = 0;  // the asking process's id
  uint32_t processId = 0;
  double cpuPercent = 0;
  double bytesPerSecond = 0;
  // UTF-16, ended by a NUL and nothing but NULs after it.
  char16_t processName[kLongestProcessName + 1] = {};
};

// A command as a start hands it over, with the window that takes a report.
struct HandedCommand {
  Command command;
  uint64_t replyWindow = 0;
  uint32_t asker = 0;
  int64_t deadline = 0;
};

WireCommand ToWire(const HandedCommand& handed);
// The command in the bytes: exactly one record, every field as the reader could have made it,
// and a kind that a running Tamrivo takes (help and the resident's start are the starting
// program's own). Anything else gives nothing.
std::optional<HandedCommand> CommandFromWire(const void* data, std::size_t size);
// Whether the command reached the Tamrivo before the start's deadline, on the same clock.
bool ArrivedInTime(const HandedCommand& handed, int64_t now);

// What a running Tamrivo answers to a command (0 is what a window that ignores it answers).
enum class CommandAnswer : uint32_t {
  Done = 0x54000001,
  NothingToDo = 0x54000002,  // nothing to cancel, nothing scheduled
  NotReady = 0x54000003,     // starting or ending: ask again
  Busy = 0x54000004,         // applying another command: ask again
  // Refused, and nothing changed: a program of a process trigger that this Tamrivo may not
  // wait on, a trigger on this Tamrivo itself, a command that came after the start's deadline,
  // and one that could not be applied (the programs could not be watched).
  MayNotWait = 0x54000005,
  OnTamrivo = 0x54000006,
  TooLate = 0x54000007,
  Failed = 0x54000008,
};
std::optional<CommandAnswer> AnswerOf(uint64_t result);

// What a schedule waits for: its moment, or a trigger's event while it has not come.
enum class Awaited : uint8_t { Moment, ProcessEnd, Idle, Quiet };

// One running schedule as `status` tells of it.
struct ScheduleReport {
  int32_t action = 0;   // the action it asks for, kFirstAction..kLastAction
  int32_t seconds = 0;  // Moment: what its line shows
  int64_t moment = 0;   // Moment: the action's moment as aimed, wall-clock seconds since 1899-12-30
  bool warning = false;  // the last warning is up for it
  bool held = false;     // Moment: due, and held while another user's session is active
  Awaited awaits = Awaited::Moment;
  // ProcessEnd: the id it was given (0 when given a name), the program's file name, and how
  // many of that name still run. Idle: the seconds without input it waits for.
  uint32_t processId = 0;
  std::wstring processName;
  int32_t running = 0;
  int64_t idleSeconds = 0;
  // Quiet: the seconds it must be quiet, and its floors (0: that measure is off). Its program,
  // when it has one, as for ProcessEnd, except that a program given by id counts as running
  // (1) or not (0); none for the whole computer. Once a sample has been taken since the wait
  // began or began again (measured): the current averages, 0 for a measure that is off, and
  // the seconds quiet so far; all 0 before.
  int64_t quietSeconds = 0;
  double cpuPercent = 0;
  double bytesPerSecond = 0;
  bool measured = false;
  double cpuNow = 0;
  double bytesNow = 0;
  int64_t quietFor = 0;
  friend bool operator==(const ScheduleReport&, const ScheduleReport&) = default;
};
inline constexpr std::size_t kMostReports = 2;  // the two modes, or a trigger

// The fields stand so that the compiler puts no padding between them: every byte of a record
// is a field's, and checked.
struct WireReport {
  int32_t action = 0;
  int32_t seconds = 0;
  int64_t moment = 0;
  uint32_t warning = 0;
  uint32_t held = 0;
  uint32_t awaits = 0;  // Awaited
  uint32_t processId = 0;
  int32_t running = 0;
  uint32_t measured = 0;  // 0 or 1
  int64_t idleSeconds = 0;
  int64_t quietSeconds = 0;
  int64_t quietFor = 0;
  double cpuPercent = 0;
  double bytesPerSecond = 0;
  double cpuNow = 0;
  double bytesNow = 0;
  char16_t processName[kLongestProcessName + 1] = {};  // as in WireCommand
};
struct WireStatus {
  uint32_t marker = kStatusMarker;
  uint32_t size = sizeof(WireStatus);
  uint32_t count = 0;
  uint32_t reserved = 0;
  WireReport reports[kMostReports] = {};
};

WireStatus ToWire(const std::vector<ScheduleReport>& reports);
// The reports in the bytes: one record of one to kMostReports lines (a Tamrivo with nothing
// scheduled answers NothingToDo and sends none), each with a known action, no negative
// seconds, a moment between the years 100 and 9999, at most one warning, and a hold only on a
// schedule with a moment. A quiet wait's floors are floors that a command can have, and what
// it measured is finite, not negative, and within kMostCpuNow and kMostBytesNow.
inline constexpr double kMostCpuNow = 1e6;     // percent of one processor, on any computer
inline constexpr double kMostBytesNow = 1e15;  // bytes per second
std::optional<std::vector<ScheduleReport>> StatusFromWire(const void* data, std::size_t size);

// What a start takes from the reports that reach its reply window while it hands `status`
// over: only from the window it is sending to, only while it sends, and only the first
// well-formed report of each send; anything else is ignored.
class ReplyReader {
 public:
  // A send to `window` begins: what an earlier send took is forgotten.
  void Await(uint64_t window);
  // The send has returned: nothing more is taken.
  void StopAwaiting() { awaiting_ = 0; }
  // One message: true when its report was taken.
  bool Take(uint64_t sender, uint64_t marker, const void* data, std::size_t size);
  const std::optional<std::vector<ScheduleReport>>& Reports() const { return reports_; }

 private:
  uint64_t awaiting_ = 0;
  std::optional<std::vector<ScheduleReport>> reports_;
};

// "restart in 7179s at 2026-12-13 03:33:02"; for a trigger that waits "shutdown after 4711
// (render.exe)", "shutdown after render.exe (2 running)" or "shutdown after idle 1800s"; then
// " warning" while the warning is up, and " held" while the action is held.
//
// A quiet wait prints its trigger as the command line gives it, every measure named, then in
// brackets how many of its program run and what it measured last:
//   shutdown after quiet 600s cpu 10% network 100KB/s (cpu 3.2%, network 12KB/s, quiet 240s)
//   shutdown after render.exe quiet 300s cpu 5% io 100KB/s (2 running; cpu 0.4%, io 0KB/s,
//       quiet 31s)
//   shutdown after 4711 (render.exe) quiet 300s cpu off io 2MB/s (1 running; io 3KB/s,
//       quiet 0s)
//   shutdown after quiet 600s cpu 10% network off (not measured yet)
// A floor prints as given: a percentage in tenths without a trailing .0, a rate in the largest
// of B/s, KB/s and MB/s that holds it whole, else in KB/s with one decimal. A measure that is
// off is left out of the brackets; what was measured prints CPU to a tenth of a percent and
// traffic in whole KB/s. Before the first sample the brackets say "not measured yet".
std::wstring StatusLine(const ScheduleReport& report);
// The reports' lines, parted by line ends, as `status` prints them.
std::wstring StatusLines(const std::vector<ScheduleReport>& reports);

}  // namespace tamrivo
