// The integrity level of real processes: this one, a child that it starts, and an id that no
// process has.
#include "system/integrity.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "support/suspended_process.h"

namespace tamrivo {
namespace {

TEST(Integrity, AProcessAndTheChildItStartsRunAtOneLevelAndNoProcessHasNone) {
  const std::optional<uint32_t> own = ProcessIntegrity(GetCurrentProcessId());
  ASSERT_TRUE(own) << "the level of this process could not be read";
  EXPECT_GE(*own, uint32_t{SECURITY_MANDATORY_LOW_RID});

  wchar_t system[MAX_PATH] = {};
  GetSystemDirectoryW(system, MAX_PATH);
  const test::SuspendedProcess child(std::wstring(system) + L"\\cmd.exe");
  ASSERT_NE(child.id(), 0u);
  EXPECT_EQ(ProcessIntegrity(child.id()), own);
  EXPECT_EQ(ProcessIntegrity(0xFFFFFFFC), std::nullopt) << "an id that no process has";
}

}  // namespace
}  // namespace tamrivo
