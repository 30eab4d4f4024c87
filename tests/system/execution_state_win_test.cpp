// The one Windows call that keeps the computer awake, made for real: the flags it leaves in
// force are read back from the next call.
#include <windows.h>

#include <gtest/gtest.h>

#include "system/execution_state.h"

namespace tamrivo {
namespace {

TEST(ExecutionState, RequiredKeepsTheSystemAndNotTheDisplayUntilReleased) {
  RequireSystem(true);
  const EXECUTION_STATE whileRequired = SetThreadExecutionState(ES_CONTINUOUS);
  EXPECT_EQ(whileRequired & (ES_CONTINUOUS | ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED),
            static_cast<EXECUTION_STATE>(ES_CONTINUOUS | ES_SYSTEM_REQUIRED));
  RequireSystem(true);
  RequireSystem(false);
  const EXECUTION_STATE released = SetThreadExecutionState(ES_CONTINUOUS);
  EXPECT_EQ(released & (ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED), 0u);
}

}  // namespace
}  // namespace tamrivo
