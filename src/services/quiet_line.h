// What the line says while a trigger waits for quiet. Portable: the program writes it on
// RemainingEdit once a second, and paints it only when the text changes.
#pragma once

#include <cstdint>
#include <optional>

#include "services/activity.h"
#include "services/quiet.h"
#include "services/text.h"

namespace tamrivo {

// "安静4/10分 3% 12K/s": how long it has been quiet (`quietMs`) of its amount (`amountMs`), in
// whole seconds while the amount is short, else whole minutes, else whole hours; then the
// averages of the measures that are on (CPU, then network or the program's I/O), or none
// before anything is measured. Short enough for the line at every scale.
//
// The averages are shown as finely as their floors are given, and no finer: a whole percent
// unless the floor has a fraction (then one decimal), a whole K/s unless the floor is under
// 1 KB/s (then B/s), and M/s with one decimal from 1,000 K/s; each cut down, not rounded, so
// that a figure shown under its floor is under it. Finer figures would tell the user
// nothing the floor can be compared with, and on a quiet computer they change every second,
// which would repaint the line every second.
OwnedText QuietLineText(int64_t amountMs, int64_t quietMs, const QuietFloors& floors,
                        const std::optional<ActivityRates>& average);

}  // namespace tamrivo
