// How much a process is trusted by the system: the integrity level of its token (a low,
// medium, high or system level, the last part of the level's SID). A window of a process at a
// lower level than ours may be a program's imitation of ours. No Win32 types here.
#pragma once

#include <cstdint>
#include <optional>

namespace tamrivo {

// The integrity level of the process with that id; nothing when it cannot be read (no such
// process, or one whose token this process may not query).
std::optional<uint32_t> ProcessIntegrity(uint32_t processId);

}  // namespace tamrivo
