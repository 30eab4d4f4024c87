// What a notice before the last minute says. Portable: the program writes it on NoticeWindow.
#pragma once

#include <cstdint>

#include "services/text.h"

namespace tamrivo {

// "将在 10 分钟后关机（23:00）": the seconds left rounded up to whole minutes, the action's item
// text (GBK), and the time of day at `actionAt` (whole seconds on the wall clock, as SecondsOf
// counts them) as HH:MM, the seconds dropped. Rounding up names the mark a notice comes at
// also when its look came a second or two late (599 s is the ten minutes' notice); seconds
// below 0 count as 0.
OwnedText NoticeText(int32_t seconds, int64_t actionAt, const char* action);

}  // namespace tamrivo
