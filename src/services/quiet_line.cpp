#include "services/quiet_line.h"

#include <cmath>

#include "services/convert.h"

namespace tamrivo {
namespace {

constexpr double kKilo = 1024;

// Cut down, not rounded: a figure shown at its floor is never below it, and one shown under
// it is, as the wait judges them. The margin keeps 2.3 from reading as 2.2 through its binary
// approximation.
constexpr double kMargin = 1e-9;
OwnedText Whole(double value) { return ToText(std::floor(value + kMargin)); }
OwnedText Tenths(double value) { return ToText(std::floor(value * 10 + kMargin) / 10); }

OwnedText Percent(double percent, double floor) {
  const bool tenths = floor != std::floor(floor);
  return ConcatTexts({tenths ? Tenths(percent) : Whole(percent), "%"});
}

// At most three digits before the unit.
OwnedText Rate(double bytesPerSecond, double floor) {
  if (floor < kKilo && bytesPerSecond < 1000) return ConcatTexts({Whole(bytesPerSecond), "B/s"});
  if (bytesPerSecond < 1000 * kKilo) return ConcatTexts({Whole(bytesPerSecond / kKilo), "K/s"});
  return ConcatTexts({Tenths(bytesPerSecond / (kKilo * kKilo)), "M/s"});
}

// The unit of the amount: seconds while they are few, minutes, then hours, so that either
// number has at most three digits.
struct QuietUnit {
  int64_t seconds;
  const char* name;
};
QuietUnit QuietUnitOf(int64_t seconds) {
  if (seconds < 60 || (seconds % 60 != 0 && seconds < 1000)) return {1, "秒"};
  if (seconds < 1000 * 60) return {60, "分"};
  return {3600, "时"};
}

}  // namespace

OwnedText QuietLineText(int64_t amountMs, int64_t quietMs, const QuietFloors& floors,
                        const std::optional<ActivityRates>& average) {
  const QuietUnit unit = QuietUnitOf(amountMs / 1000);
  OwnedText line =
      ConcatTexts({"安静", ToText(static_cast<double>(quietMs / 1000 / unit.seconds)), "/",
                   ToText(static_cast<double>(amountMs / 1000 / unit.seconds)), unit.name});
  if (!average) return line;
  if (floors.cpuPercent > 0) {
    line = ConcatTexts({line, " ", Percent(average->cpuPercent, floors.cpuPercent)});
  }
  if (floors.bytesPerSecond > 0) {
    line = ConcatTexts({line, " ", Rate(average->bytesPerSecond, floors.bytesPerSecond)});
  }
  return line;
}

}  // namespace tamrivo
