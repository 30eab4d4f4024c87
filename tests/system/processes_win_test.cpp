// Finding the programs a trigger waits for and opening them for the wait, on real processes: a
// suspended cmd.exe runs until it is ended.
#include "system/processes.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "system/activity_counters.h"
#include "system/process_calls.h"

namespace tamrivo {
namespace {

// cmd.exe, started suspended: it runs until it is ended.
PROCESS_INFORMATION StartSuspendedCmd() {
  wchar_t system[MAX_PATH] = {};
  GetSystemDirectoryW(system, MAX_PATH);
  const std::wstring program = std::wstring(system) + L"\\cmd.exe";
  std::wstring line = L"cmd.exe /c exit";
  STARTUPINFOW startup{.cb = sizeof startup};
  PROCESS_INFORMATION info{};
  CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE,
                 CREATE_SUSPENDED | CREATE_NO_WINDOW, nullptr, nullptr, &startup, &info);
  return info;
}

void End(const PROCESS_INFORMATION& info) {
  TerminateProcess(info.hProcess, 0);
  WaitForSingleObject(info.hProcess, 10000);
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
}

TEST(Processes, ARunningProgramIsFoundByIdAndByNameInAnyCaseUntilItEnds) {
  const PROCESS_INFORMATION info = StartSuspendedCmd();
  ASSERT_TRUE(info.hProcess);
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
  EXPECT_EQ(OpenForWait({id}).right, WaitRight::Granted);

  End(info);
  EXPECT_FALSE(found(L"cmd.exe"));
  EXPECT_EQ(ProcessName(id), std::nullopt);
  EXPECT_EQ(OpenForWait({id, 0xFFFFFFF0u}).right, WaitRight::NoSuchProcess);
}

// A name reaches only programs of this program's session: another user's program of the name
// is none of ours, nor is one whose session cannot be read.
TEST(Processes, ANameMatchesProgramsOfTheOwnSessionOnlyInAnyCase) {
  const std::vector<ProcessEntry> processes = {
      {.id = 10, .name = L"notepad.exe", .session = 1},
      {.id = 11, .name = L"notepad.exe", .session = 2},
      {.id = 12, .name = L"NOTEPAD.EXE", .session = 1},
      {.id = 13, .name = L"notepad.exe", .session = std::nullopt},
      {.id = 14, .name = L"notepad.exe", .session = 0},
      {.id = 15, .name = L"notepad.exe.exe", .session = 1},
      {.id = 16, .name = L"渲染.exe", .session = 1},
  };
  struct Case {
    const char* what;
    std::wstring_view name;
    std::optional<uint32_t> session;
    std::vector<uint32_t> ids;
  };
  const Case cases[] = {
      {"own session, any case", L"Notepad.Exe", 1, {10, 12}},
      {"the other user's only", L"notepad.exe", 2, {11}},
      {"session 0, the services'", L"notepad.exe", 0, {14}},
      {"no program of the name in the session", L"notepad.exe", 3, {}},
      {"own session unknown", L"notepad.exe", std::nullopt, {}},
      {"a whole name only", L"notepad", 1, {}},
      {"beyond ASCII", L"渲染.EXE", 1, {16}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ProcessesNamedIn(processes, c.name, c.session), c.ids);
  }
}

TEST(Processes, ThisProgramIsKnownByItsIdAndItsFileNameInAnyCase) {
  EXPECT_TRUE(IsThisProgram(GetCurrentProcessId(), L""));
  EXPECT_TRUE(IsThisProgram(0, L"system_tests.exe"));
  EXPECT_TRUE(IsThisProgram(0, L"SYSTEM_TESTS.EXE"));
  EXPECT_FALSE(IsThisProgram(0, L"system_tests"));
  EXPECT_FALSE(IsThisProgram(0, L""));
  EXPECT_FALSE(IsThisProgram(GetCurrentProcessId() + 4, L"cmd.exe"));
}

// A process that has ended, or that cannot be found, has ended; one that this program may not
// open still runs, and is a refusal, never an end. (No process here is closed to this program:
// a stand-in refuses.)
HANDLE WINAPI DenyEvery(DWORD, BOOL, DWORD) {
  SetLastError(ERROR_ACCESS_DENIED);
  return nullptr;
}
// A process that lets this program wait for it but not read its counters.
HANDLE WINAPI RefuseCounters(DWORD access, BOOL inherit, DWORD id) {
  if (access & PROCESS_QUERY_LIMITED_INFORMATION) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  return OpenProcess(access, inherit, id);
}
HANDLE WINAPI FailEvery(DWORD, BOOL, DWORD) {
  SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return nullptr;
}

TEST(Processes, AProcessThatMayNotBeOpenedIsARefusalAndOneThatEndedHasEnded) {
  const PROCESS_INFORMATION running = StartSuspendedCmd();
  const PROCESS_INFORMATION ended = StartSuspendedCmd();
  ASSERT_TRUE(running.hProcess && ended.hProcess);
  TerminateProcess(ended.hProcess, 0);
  WaitForSingleObject(ended.hProcess, 10000);
  const uint32_t gone = 0xFFFFFFF0u;
  struct Case {
    const char* what;
    std::vector<uint32_t> ids;
    WaitRight right;
    std::size_t held;
  };
  const Case cases[] = {
      {"one that runs", {running.dwProcessId}, WaitRight::Granted, 1},
      {"one that runs and one that ended",
       {ended.dwProcessId, running.dwProcessId},
       WaitRight::Granted,
       2},
      {"one that ended and one never found",
       {ended.dwProcessId, gone},
       WaitRight::NoSuchProcess,
       1},
      {"none", {}, WaitRight::NoSuchProcess, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const OpenedProcesses opened = OpenForWait(c.ids);
    EXPECT_EQ(opened.right, c.right);
    EXPECT_EQ(opened.processes.size(), c.held);
  }
  {
    const ScopedProcessCalls calls(
        {.openProcess = DenyEvery, .registerWaitForSingleObject = RegisterWaitForSingleObject});
    const OpenedProcesses opened = OpenForWait({running.dwProcessId, ended.dwProcessId});
    EXPECT_EQ(opened.right, WaitRight::Denied);
    EXPECT_EQ(opened.processes.size(), 0u);
  }
  {
    // A process that refuses its counters is waited for all the same, on a handle that can
    // only wait: a refusal of the counters is no refusal of the wait.
    const ScopedProcessCalls calls({.openProcess = RefuseCounters,
                                    .registerWaitForSingleObject = RegisterWaitForSingleObject});
    const OpenedProcesses opened = OpenForWait({ended.dwProcessId, running.dwProcessId});
    EXPECT_EQ(opened.right, WaitRight::Granted);
    ASSERT_EQ(opened.processes.size(), 2u);
    EXPECT_FALSE(ReadProcessCounters(opened.processes.handle(1)).has_value());
  }
  {
    // An open that fails for another reason is no end either: the program may well run on.
    const ScopedProcessCalls calls(
        {.openProcess = FailEvery, .registerWaitForSingleObject = RegisterWaitForSingleObject});
    const OpenedProcesses opened = OpenForWait({running.dwProcessId});
    EXPECT_EQ(opened.right, WaitRight::Denied);
    EXPECT_EQ(opened.processes.size(), 0u);
  }
  End(running);
  End(ended);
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
