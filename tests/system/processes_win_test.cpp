// Finding the programs a trigger waits for, on real processes: a suspended cmd.exe runs until
// it is ended.
#include "system/processes.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace tamrivo {
namespace {

TEST(Processes, ARunningProgramIsFoundByIdAndByNameInAnyCaseUntilItEnds) {
  wchar_t system[MAX_PATH] = {};
  GetSystemDirectoryW(system, MAX_PATH);
  const std::wstring program = std::wstring(system) + L"\\cmd.exe";
  std::wstring line = L"cmd.exe /c exit";
  STARTUPINFOW startup{.cb = sizeof startup};
  PROCESS_INFORMATION info{};
  ASSERT_TRUE(CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE,
                             CREATE_SUSPENDED | CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                             &info));
  const uint32_t id = info.dwProcessId;
  auto found = [&](std::wstring_view name) {
    const std::vector<uint32_t> ids = ProcessesNamed(name);
    return std::find(ids.begin(), ids.end(), id) != ids.end();
  };
  EXPECT_TRUE(found(L"cmd.exe"));
  EXPECT_TRUE(found(L"CMD.EXE"));
  EXPECT_FALSE(found(L"cmd"));
  EXPECT_FALSE(found(L"md.exe"));
  EXPECT_EQ(ProcessName(id), std::optional<std::wstring>(L"cmd.exe"));
  EXPECT_EQ(MayWaitFor(id), WaitRight::Granted);

  TerminateProcess(info.hProcess, 0);
  WaitForSingleObject(info.hProcess, 10000);
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  EXPECT_FALSE(found(L"cmd.exe"));
  EXPECT_EQ(ProcessName(id), std::nullopt);
  EXPECT_EQ(MayWaitFor(id), WaitRight::NoSuchProcess);
  EXPECT_EQ(MayWaitFor(0xFFFFFFF0u), WaitRight::NoSuchProcess);
}

// Input resets the time since input; without input it grows with the clock.
TEST(Processes, TheTimeSinceInputCountsFromTheLastInput) {
  INPUT move{.type = INPUT_MOUSE};
  move.mi = {.dx = 1, .dy = 1, .dwFlags = MOUSEEVENTF_MOVE};
  ASSERT_EQ(SendInput(1, &move, sizeof move), 1u);
  const uint32_t after = MillisecondsSinceInput();
  EXPECT_LT(after, 5000u);
  Sleep(300);
  EXPECT_GE(MillisecondsSinceInput(), after + 250);
}

}  // namespace
}  // namespace tamrivo
