// Whether the computer may go to sleep when it is idle. A schedule that runs needs the
// computer awake when its moment comes: a power plan that sleeps after half an hour idle would
// otherwise defeat a shut-down in two hours. The display may still go off. Tests install a
// recording stand-in for the one Windows call.
#pragma once

#include <cstdint>

namespace tamrivo {

struct ExecutionStateCalls {
  // SetThreadExecutionState: takes the ES_ flags, returns the previous ones (0 on failure).
  uint32_t (*setThreadExecutionState)(uint32_t flags);  // null: the system's own
};

// Installs the calls and returns the ones they replace.
ExecutionStateCalls SetExecutionStateCalls(const ExecutionStateCalls& calls);

// The flags that keep the computer awake (not the display) until they are cleared, and the
// flags that clear them.
extern const uint32_t kSystemRequiredFlags;
extern const uint32_t kSystemReleasedFlags;

// Keeps the computer from sleeping while idle for as long as `required`, from the calling
// thread (the GUI thread, which runs the schedules).
void RequireSystem(bool required);

}  // namespace tamrivo
