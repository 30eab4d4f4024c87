// The schedule clock: how long a schedule has run. Milliseconds on a monotonic count that goes
// on while the thread is blocked and while the computer sleeps or hibernates (GetTickCount64,
// not QueryUnbiasedInterruptTime, which stops in sleep). Tests install a clock they move.
#pragma once

#include <cstdint>

namespace tamrivo {

struct ScheduleClock {
  uint64_t (*milliseconds)();  // null: the system's own count
};

// Installs a clock and returns the one it replaces.
ScheduleClock SetScheduleClock(const ScheduleClock& clock);

// Now, on the installed clock.
int64_t ScheduleNow();

}  // namespace tamrivo
