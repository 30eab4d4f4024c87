// The wait for programs to end: real processes (suspended copies of cmd.exe, which run until
// they are ended), their ends seen through the message loop, once, and only for the current
// watch.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "suspended_process.h"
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

class ProcessWatchTest : public testing::Test {
 protected:
  void SetUp() override { g_ended = g_otherEnded = 0; }
  void TearDown() override { StopWatchingProcesses(); }
};

TEST_F(ProcessWatchTest, TheEndComesOnceWhenEveryWatchedProcessHasEnded) {
  Sleeper first, second;
  ASSERT_NE(first.id(), 0u);
  ASSERT_NE(second.id(), 0u);
  ASSERT_TRUE(WatchProcesses({first.id(), second.id()}, [] { ++g_ended; }));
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

// A process that has already gone has ended: the end still comes through the loop, never
// inside the call that set up the watch.
TEST_F(ProcessWatchTest, ProcessesThatHaveGoneEndAtOnceThroughTheLoop) {
  Sleeper gone;
  const uint32_t id = gone.id();
  gone.End();
  ASSERT_TRUE(WatchProcesses({id, 0xFFFFFFF0u}, [] { ++g_ended; }));
  EXPECT_EQ(g_ended, 0);
  EXPECT_TRUE(test::PumpUntil([] { return g_ended > 0; }, 10000));
  test::PumpFor(200);
  EXPECT_EQ(g_ended, 1);
}

// Another program can post the message, and a watch can be replaced while an end is on its
// way: neither ends a watch whose processes still run.
TEST_F(ProcessWatchTest, OnlyTheCurrentWatchsOwnEndsCount) {
  Sleeper replaced, watched;
  ASSERT_TRUE(WatchProcesses({replaced.id()}, [] { ++g_otherEnded; }));
  ASSERT_TRUE(WatchProcesses({watched.id()}, [] { ++g_ended; }));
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

}  // namespace
}  // namespace tamrivo
