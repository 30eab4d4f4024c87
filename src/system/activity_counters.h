// The counters that a trigger waiting for quiet reads once a second, from Windows: the
// computer's CPU times and network bytes, and one process's times and I/O. The arithmetic on
// them is services/activity.h's. No Win32 types here.
#pragma once

#include <optional>
#include <vector>

#include "services/activity.h"

namespace tamrivo {

// The system's idle, kernel and user times; nothing when they cannot be read.
std::optional<CpuTimes> ReadCpuTimes();

// The bytes received and sent by each hardware interface that is up, not counting filters
// (they pass on the bytes of the interface below them, which would count twice) nor loopback
// and tunnels; nothing when the table cannot be read.
std::optional<std::vector<InterfaceBytes>> ReadNetworkBytes();

// A process's counters, from a handle (a HANDLE) with at least
// PROCESS_QUERY_LIMITED_INFORMATION; nothing when its times cannot be read. When its I/O
// cannot be read, that counts as none and its CPU time still counts.
std::optional<ProcessCounters> ReadProcessCounters(void* process);

}  // namespace tamrivo
