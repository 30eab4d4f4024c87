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

  g_installed = 0x123456789ULL;  // past 32 bits
  const ScheduleClock system = SetScheduleClock({InstalledClock});
  EXPECT_EQ(ScheduleNow(), 0x123456789LL);
  g_installed += 1000;
  EXPECT_EQ(ScheduleNow(), 0x123456789LL + 1000);

  const ScheduleClock installed = SetScheduleClock({nullptr});
  EXPECT_EQ(installed.milliseconds, InstalledClock);
  EXPECT_GE(ScheduleNow(), static_cast<int64_t>(after));
  SetScheduleClock(system);
}

// A 32-bit count of milliseconds (GetTickCount) starts again from 0 after 49.7 days. Ticks of
// a schedule that runs across that moment, read through the seam: each reading is the count
// itself, later than the one before, and a length measured across the moment is its own.
TEST(ScheduleClock, CountsOnAcrossTheWrapOfA32BitTickCount) {
  constexpr uint64_t kWrap = uint64_t{1} << 32;
  const uint64_t ticks[] = {kWrap - 2000, kWrap - 1000, kWrap - 1,      kWrap,
                            kWrap + 1,    kWrap + 999,  kWrap + 60'000, 2 * kWrap + 5};
  const ScheduleClock system = SetScheduleClock({InstalledClock});
  g_installed = ticks[0];
  const int64_t start = ScheduleNow();
  int64_t previous = start - 1;
  for (const uint64_t tick : ticks) {
    SCOPED_TRACE(tick);
    g_installed = tick;
    const int64_t now = ScheduleNow();
    EXPECT_EQ(now, static_cast<int64_t>(tick));
    EXPECT_GT(now, previous);
    EXPECT_EQ(now - start, static_cast<int64_t>(tick - ticks[0]));
    previous = now;
  }
  SetScheduleClock(system);
}

}  // namespace
}  // namespace tamrivo
