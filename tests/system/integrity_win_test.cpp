// The integrity level of real processes: this one, a child that it starts, and an id that no
// process has.
#include "system/integrity.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace tamrivo {
namespace {

TEST(Integrity, AProcessAndTheChildItStartsRunAtOneLevelAndNoProcessHasNone) {
  const std::optional<uint32_t> own = ProcessIntegrity(GetCurrentProcessId());
  ASSERT_TRUE(own) << "the level of this process could not be read";
  EXPECT_GE(*own, uint32_t{SECURITY_MANDATORY_LOW_RID});

  wchar_t system[MAX_PATH] = {};
  GetSystemDirectoryW(system, MAX_PATH);
  const std::wstring program = std::wstring(system) + L"\\cmd.exe";
  std::wstring line = L"cmd.exe /c exit";
  STARTUPINFOW startup{.cb = sizeof startup};
  PROCESS_INFORMATION info{};
  ASSERT_TRUE(CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE,
                             CREATE_SUSPENDED | CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                             &info));
  EXPECT_EQ(ProcessIntegrity(info.dwProcessId), own);
  TerminateProcess(info.hProcess, 0);
  WaitForSingleObject(info.hProcess, 10000);
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  EXPECT_EQ(ProcessIntegrity(0xFFFFFFFC), std::nullopt) << "an id that no process has";
}

}  // namespace
}  // namespace tamrivo
