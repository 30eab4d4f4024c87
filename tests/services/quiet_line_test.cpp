#include "services/quiet_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace tamrivo {
namespace {

constexpr QuietFloors kComputer{.cpuPercent = 10, .bytesPerSecond = 100 * 1024};

// The amount and the quiet time in the unit that keeps both to three digits; the averages as
// finely as their floors are given, so that on a quiet computer the line keeps its text.
TEST(QuietLine, ShowsTheQuietTimeOfItsAmountAndTheAveragesAsFinelyAsTheirFloors) {
  const struct {
    int64_t amountSeconds, quietSeconds;
    QuietFloors floors;
    std::optional<ActivityRates> average;
    const char* line;
  } cases[] = {
      {600, 240, kComputer, ActivityRates{3.24, 12.3 * 1024}, "安静4/10分 3% 12K/s"},
      {600, 0, kComputer, std::nullopt, "安静0/10分"},
      // Figures are cut down, so that one shown under its floor is under it and one shown at
      // it is not: 9.99 % is quiet at a floor of 10 %, 10 % is not.
      {600, 59, kComputer, ActivityRates{9.99, 1023}, "安静0/10分 9% 0K/s"},
      {600, 0, kComputer, ActivityRates{10, 100 * 1024}, "安静0/10分 10% 100K/s"},
      {600, 0, kComputer, ActivityRates{2.3, 99.99 * 1024}, "安静0/10分 2% 99K/s"},
      // A floor with a fraction shows tenths; one under 1 KB/s shows bytes.
      {600,
       0,
       {.cpuPercent = 2.5, .bytesPerSecond = 512},
       ActivityRates{3.29, 300.9},
       "安静0/10分 3.2% 300B/s"},
      {600,
       0,
       {.cpuPercent = 2.5, .bytesPerSecond = 512},
       ActivityRates{2.3, 999.9},
       "安静0/10分 2.3% 999B/s"},
      {600,
       0,
       {.cpuPercent = 2.5, .bytesPerSecond = 512},
       ActivityRates{3.0, 2000},
       "安静0/10分 3% 1K/s"},
      // From 1,000 K/s on, M/s with tenths.
      {600, 0, kComputer, ActivityRates{0, 999.9 * 1024}, "安静0/10分 0% 999K/s"},
      {600, 0, kComputer, ActivityRates{0, 1024 * 1024}, "安静0/10分 0% 1M/s"},
      {600, 0, kComputer, ActivityRates{0, 1.59 * 1024 * 1024}, "安静0/10分 0% 1.5M/s"},
      // A measure that is off is not shown; a program's CPU may pass 100 %.
      {600, 0, {.cpuPercent = 5}, ActivityRates{250, 1e9}, "安静0/10分 250%"},
      {600, 0, {.bytesPerSecond = 100 * 1024}, ActivityRates{50, 0}, "安静0/10分 0K/s"},
      // Seconds while they are few or not whole minutes; minutes up to 999; then hours.
      {15, 3, kComputer, std::nullopt, "安静3/15秒"},
      {90, 30, kComputer, std::nullopt, "安静30/90秒"},
      {3600, 3599, kComputer, std::nullopt, "安静59/60分"},
      {999 * 60, 0, kComputer, std::nullopt, "安静0/999分"},
      {60000, 7200, kComputer, std::nullopt, "安静2/16时"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(std::string(QuietLineText(c.amountSeconds * 1000, c.quietSeconds * 1000 + 999,
                                        c.floors, c.average)
                              .view()),
              c.line)
        << c.amountSeconds << " s, " << c.quietSeconds << " s quiet";
  }
}

}  // namespace
}  // namespace tamrivo
