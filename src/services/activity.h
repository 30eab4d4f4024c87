// How busy the computer or one program was between two readings of its counters: the
// arithmetic of a trigger that waits for quiet, with no Win32 here. The readings come from
// system/activity_counters.h once a second; the rates go on to the model that averages them.
//
// A rate is always the change over the time actually measured between two readings, never an
// assumed second: ticks come late, merge and stall. Only the last reading is kept, so the memory
// does not grow with the time a trigger waits.
//
// A measure that cannot be read (a call that failed, a counter that went back, an interface or
// a process that came or went) adds nothing to its interval: it reads as quiet. A trigger that
// waits for quiet then fires on a computer whose counters it cannot see, rather than waiting
// for ever on figures it will never get.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace tamrivo {

// What one interval between two readings measured: CPU as a percent, and bytes per second.
struct ActivityRates {
  double cpuPercent = 0;
  double bytesPerSecond = 0;
  friend bool operator==(const ActivityRates&, const ActivityRates&) = default;
};

// The system's three CPU counters, in 100-ns units; kernel time includes idle time.
struct CpuTimes {
  uint64_t idle = 0, kernel = 0, user = 0;
};

// One network interface's bytes received plus sent, by its LUID.
struct InterfaceBytes {
  uint64_t luid = 0;
  uint64_t bytes = 0;
};

struct ComputerCounters {
  int64_t at = 0;  // when read, milliseconds on a clock that keeps counting (the schedule clock)
  std::optional<CpuTimes> cpu;                         // nothing: could not be read
  std::optional<std::vector<InterfaceBytes>> network;  // nothing: could not be read
};

// One process's counters. Its id and creation time name it together: an id may be reused.
struct ProcessCounters {
  uint32_t id = 0;
  uint64_t created = 0;
  uint64_t cpu = 0;  // kernel + user time, 100-ns units
  uint64_t io = 0;   // bytes read, written and moved otherwise
};

struct ProgramCounters {
  int64_t at = 0;  // as ComputerCounters::at
  std::vector<ProcessCounters> processes;
};

// The computer's rates between consecutive readings. CPU is a share of all processors: the
// busy time (kernel + user - idle) over all the time the counters passed (kernel + user).
// Network is the bytes of the interfaces present in both readings, per second.
//
// The first reading gives nothing: it only sets the base. A reading at the base's own time
// gives nothing and leaves the base, so that the next reading measures across both; one from
// before the base (a clock that went back) gives nothing and becomes the base.
class ComputerActivity {
 public:
  std::optional<ActivityRates> Sample(const ComputerCounters& counters);

 private:
  std::optional<ComputerCounters> base_;
};

// A program's rates between consecutive readings, summed over its processes present in both
// (the same id and creation time). CPU is a share of ONE processor: 100 is one processor kept
// busy, and a program that keeps several busy goes past 100. I/O is in bytes per second. The
// base moves as in ComputerActivity.
class ProgramActivity {
 public:
  std::optional<ActivityRates> Sample(const ProgramCounters& counters);

 private:
  std::optional<ProgramCounters> base_;
};

}  // namespace tamrivo
