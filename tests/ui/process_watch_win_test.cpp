// The wait for programs to end: real processes (suspended copies of cmd.exe, which run until
// they are ended), their ends seen through the message loop, once, and only for the current
// watch; a watch that cannot be set up leaves the running one as it was.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "suspended_process.h"
#include "system/process_calls.h"
#include "ui/shell/process_watch.h"
#include "ui_support.h"

namespace tamrivo {
namespace {

int g_ended = 0;
int g_otherEnded = 0;

// A process that runs until it is ended: cmd.exe, suspended.
class Sleeper : public test::SuspendedProcess {
 public:
  Sleeper() : SuspendedProcess(SystemProgram(L"cmd.exe")) {}

 private:
  static std::wstring SystemProgram(const wchar_t* name) {
    wchar_t system[MAX_PATH] = {};
    GetSystemDirectoryW(system, MAX_PATH);
    return std::wstring(system) + L"\\" + name;
  }
};

// Opens the processes, sets up the watch and starts it; false when it could not be set up.
bool Watch(const std::vector<uint32_t>& ids, void (*allEnded)()) {
  std::optional<ProcessWatch> watch = SetUpWatch(OpenForWait(ids).processes, allEnded);
  if (!watch) return false;
  StartWatch(std::move(*watch));
  return true;
}

class ProcessWatchTest : public testing::Test {
 protected:
  void SetUp() override { g_ended = g_otherEnded = 0; }
  void TearDown() override { StopWatchingProcesses(); }
};

TEST_F(ProcessWatchTest, TheEndComesOnceWhenEveryWatchedProcessHasEnded) {
  Sleeper first, second;
  ASSERT_NE(first.id(), 0u);
  ASSERT_NE(second.id(), 0u);
  ASSERT_TRUE(Watch({first.id(), second.id()}, [] { ++g_ended; }));
  EXPECT_EQ(WatchedProcessesRunning(), 2);
  test::PumpFor(300);
  EXPECT_EQ(g_ended, 0);

  first.End();
  test::PumpFor(500);
  EXPECT_EQ(g_ended, 0) << "one of the two still runs";
  EXPECT_EQ(WatchedProcessesRunning(), 1);

  second.End();
  EXPECT_TRUE(test::PumpUntil([] { return g_ended > 0; }, 10000));
  test::PumpFor(300);
  EXPECT_EQ(g_ended, 1);
  EXPECT_EQ(WatchedProcessesRunning(), 0);
}

// Processes added to the running watch count with the others: every end but the last is told
// one by one, and after the end of all, the end comes again once the added ones end too. The
// held processes' ids are the processes' own.
TEST_F(ProcessWatchTest, ProcessesAddedToTheWatchCountAndTheEndComesAgain) {
  Sleeper first, second, added;
  std::optional<ProcessWatch> watch = SetUpWatch(
      OpenForWait({first.id(), second.id()}).processes, [] { ++g_ended; }, [] { ++g_otherEnded; });
  ASSERT_TRUE(watch);
  StartWatch(std::move(*watch));
  ASSERT_NE(WatchedProcesses(), nullptr);
  EXPECT_EQ(WatchedProcesses()->id(1), second.id());
  first.End();
  EXPECT_TRUE(test::PumpUntil([] { return g_otherEnded > 0; }, 10000));
  second.End();
  EXPECT_TRUE(test::PumpUntil([] { return g_ended > 0; }, 10000));
  EXPECT_EQ(g_otherEnded, 1) << "the last end is told as the end of all";

  ASSERT_TRUE(WatchAlso(OpenForWait({added.id()}).processes));
  EXPECT_EQ(WatchedProcessesRunning(), 1);
  EXPECT_EQ(WatchedProcesses()->id(2), added.id());
  test::PumpFor(300);
  EXPECT_EQ(g_ended, 1) << "the end came again while an added process runs";
  added.End();
  EXPECT_TRUE(test::PumpUntil([] { return g_ended > 1; }, 10000));
  test::PumpFor(300);
  EXPECT_EQ(g_ended, 2);
}

TEST_F(ProcessWatchTest, NothingIsAddedWithoutAWatch) {
  Sleeper sleeper;
  EXPECT_FALSE(WatchAlso(OpenForWait({sleeper.id()}).processes));
}

// A process that has already gone has ended: the end still comes through the loop, never
// inside the call that set up the watch.
TEST_F(ProcessWatchTest, ProcessesThatHaveGoneEndAtOnceThroughTheLoop) {
  Sleeper gone;
  const uint32_t id = gone.id();
  gone.End();
  ASSERT_TRUE(Watch({id, 0xFFFFFFF0u}, [] { ++g_ended; }));
  EXPECT_EQ(g_ended, 0);
  EXPECT_TRUE(test::PumpUntil([] { return g_ended > 0; }, 10000));
  test::PumpFor(200);
  EXPECT_EQ(g_ended, 1);
}

// Another program can post the message, and a watch can be replaced while an end is on its
// way: neither ends a watch whose processes still run.
TEST_F(ProcessWatchTest, OnlyTheCurrentWatchsOwnEndsCount) {
  Sleeper replaced, watched;
  ASSERT_TRUE(Watch({replaced.id()}, [] { ++g_otherEnded; }));
  ASSERT_TRUE(Watch({watched.id()}, [] { ++g_ended; }));
  replaced.End();
  test::PumpFor(500);

  HWND window = FindWindowExW(HWND_MESSAGE, nullptr, L"TamrivoWatch", nullptr);
  ASSERT_TRUE(window);
  for (WPARAM number = 0; number < 64; ++number) PostMessageW(window, WM_APP + 0x51, number, 0);
  test::PumpFor(300);
  EXPECT_EQ(g_ended, 0);
  EXPECT_EQ(g_otherEnded, 0);

  StopWatchingProcesses();
  watched.End();
  test::PumpFor(500);
  EXPECT_EQ(g_ended, 0) << "the watch was stopped";
}

// The system's pool may refuse a wait; it cannot be made to here, so a stand-in refuses the
// second registration of a watch.
int g_registrations = 0;
BOOL WINAPI RefuseSecondWait(PHANDLE wait, HANDLE object, WAITORTIMERCALLBACK callback,
                             PVOID context, ULONG milliseconds, ULONG flags) {
  if (++g_registrations == 2) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  return RegisterWaitForSingleObject(wait, object, callback, context, milliseconds, flags);
}

TEST_F(ProcessWatchTest, AWatchThatCannotBeSetUpLeavesTheRunningOneAsItWas) {
  Sleeper running, first, second;
  ASSERT_TRUE(Watch({running.id()}, [] { ++g_ended; }));
  {
    const ScopedProcessCalls calls(
        {.openProcess = OpenProcess, .registerWaitForSingleObject = RefuseSecondWait});
    g_registrations = 0;
    EXPECT_FALSE(
        SetUpWatch(OpenForWait({first.id(), second.id()}).processes, [] { ++g_otherEnded; }));
  }
  EXPECT_EQ(WatchedProcessesRunning(), 1);
  first.End();
  second.End();
  test::PumpFor(500);
  EXPECT_EQ(g_otherEnded, 0) << "the watch that was not set up";
  running.End();
  EXPECT_TRUE(test::PumpUntil([] { return g_ended > 0; }, 10000)) << "the running watch";
}

// A watch set up counts no end until it starts, and one that came before is seen then.
TEST_F(ProcessWatchTest, AnEndBeforeTheWatchStartsComesWhenItStarts) {
  Sleeper watched;
  std::optional<ProcessWatch> watch =
      SetUpWatch(OpenForWait({watched.id()}).processes, [] { ++g_ended; });
  ASSERT_TRUE(watch);
  watched.End();
  test::PumpFor(500);
  EXPECT_EQ(g_ended, 0) << "not started";
  StartWatch(std::move(*watch));
  EXPECT_EQ(g_ended, 0) << "inside the call that started it";
  EXPECT_TRUE(test::PumpUntil([] { return g_ended > 0; }, 10000));
  test::PumpFor(200);
  EXPECT_EQ(g_ended, 1);
}

}  // namespace
}  // namespace tamrivo
