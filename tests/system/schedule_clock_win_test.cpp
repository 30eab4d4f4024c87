#include "system/schedule_clock.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace tamrivo {
namespace {

uint64_t g_installed = 0;
uint64_t InstalledClock() { return g_installed; }

// The schedule clock is Windows' own count since the start, the one that goes on through sleep;
// an installed clock replaces it until the default is asked for again.
TEST(ScheduleClock, IsTheSystemCountUntilAnotherIsInstalled) {
  const uint64_t before = GetTickCount64();
  const int64_t now = ScheduleNow();
  const uint64_t after = GetTickCount64();
  EXPECT_GE(now, static_cast<int64_t>(before));
  EXPECT_LE(now, static_cast<int64_t>(after));

  g_installed = 0x123456789ULL;  // past 32 bits: nothing may wrap at 49.7 days
  const ScheduleClock system = SetScheduleClock({InstalledClock});
  EXPECT_EQ(ScheduleNow(), 0x123456789LL);
  g_installed += 1000;
  EXPECT_EQ(ScheduleNow(), 0x123456789LL + 1000);

  const ScheduleClock installed = SetScheduleClock({nullptr});
  EXPECT_EQ(installed.milliseconds, InstalledClock);
  EXPECT_GE(ScheduleNow(), static_cast<int64_t>(after));
  SetScheduleClock(system);
}

}  // namespace
}  // namespace tamrivo
