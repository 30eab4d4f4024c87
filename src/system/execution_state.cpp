/*
 * Routes the keep-awake request through a replaceable function pointer, so tests can record the
 * flags that RequireSystem passes.
 */
#include "system/execution_state.h"

#include <windows.h>

namespace tamrivo {
namespace {

uint32_t SystemSetThreadExecutionState(uint32_t flags) {
  return SetThreadExecutionState(static_cast<EXECUTION_STATE>(flags));
}

ExecutionStateCalls g_calls = {SystemSetThreadExecutionState};

}  // namespace

const uint32_t kSystemRequiredFlags = ES_CONTINUOUS | ES_SYSTEM_REQUIRED;
const uint32_t kSystemReleasedFlags = ES_CONTINUOUS;

ExecutionStateCalls SetExecutionStateCalls(const ExecutionStateCalls& calls) {
  const ExecutionStateCalls previous = g_calls;
  // A null pointer installs the system call again, so an empty table still leaves a callable
  // function.
  g_calls.setThreadExecutionState =
      calls.setThreadExecutionState ? calls.setThreadExecutionState : SystemSetThreadExecutionState;
  return previous;
}

void RequireSystem(bool required) {
  g_calls.setThreadExecutionState(required ? kSystemRequiredFlags : kSystemReleasedFlags);
}

}  // namespace tamrivo
