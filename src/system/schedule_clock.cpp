#include "system/schedule_clock.h"

#include <windows.h>

namespace tamrivo {
namespace {

uint64_t SystemMilliseconds() { return GetTickCount64(); }

ScheduleClock g_scheduleClock = {SystemMilliseconds};

}  // namespace

ScheduleClock SetScheduleClock(const ScheduleClock& clock) {
  const ScheduleClock previous = g_scheduleClock;
  g_scheduleClock.milliseconds = clock.milliseconds ? clock.milliseconds : SystemMilliseconds;
  return previous;
}

// 2^63 ms are some 292 million years: the count fits a signed number.
int64_t ScheduleNow() { return static_cast<int64_t>(g_scheduleClock.milliseconds()); }

}  // namespace tamrivo
