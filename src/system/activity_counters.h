// The counters that a trigger waiting for quiet reads once a second, from Windows: the
// computer's CPU times and network bytes, and one process's times and I/O. The arithmetic on
// them is services/activity.h's. No Win32 types here.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "services/activity.h"

namespace tamrivo {

// The system's idle, kernel and user times; nothing when they cannot be read.
std::optional<CpuTimes> ReadCpuTimes();

// The bytes received and sent by each hardware interface that is up, not counting filters
// (they pass on the bytes of the interface below them, which would count twice) nor loopback
// and tunnels. Read once a second for as long as a trigger waits, so it does not ask for the
// whole interface table each time (the system lists every filter and virtual interface in it,
// and building it costs several times reading one interface): it lists the interfaces that
// count at the first read, again every kListEvery reads so that one that came up is counted,
// and at once when one of them cannot be read or no longer counts; between, it reads each
// listed interface alone.
class NetworkReader {
 public:
  static constexpr int kListEvery = 30;

  // Nothing when the interfaces cannot be read.
  std::optional<std::vector<InterfaceBytes>> Read();

 private:
  std::optional<std::vector<InterfaceBytes>> List();

  std::vector<uint64_t> listed_;  // LUIDs
  int readsToList_ = 0;           // reads left before the next listing; 0: list now
};

// A process's counters, from a handle (a HANDLE) with at least
// PROCESS_QUERY_LIMITED_INFORMATION; nothing when its times cannot be read. When its I/O
// cannot be read, that counts as none and its CPU time still counts.
std::optional<ProcessCounters> ReadProcessCounters(void* process);

}  // namespace tamrivo
