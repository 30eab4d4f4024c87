// A quiet trigger's samples: averages weighed by each interval's length, and a bounded record
// that still averages a day of samples within a block.
#include "services/quiet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace tamrivo {
namespace {

struct Interval {
  int64_t from, to;
  ActivityRates rates;
};

QuietSamples SamplesOf(const std::vector<Interval>& intervals) {
  QuietSamples samples;
  for (const Interval& i : intervals) samples.Add(i.from, i.to, i.rates);
  return samples;
}

TEST(QuietSamples, AverageWeighsEachIntervalByItsLength) {
  struct Case {
    const char* name;
    std::vector<Interval> intervals;
    int64_t from;
    ActivityRates average;
  };
  const Case cases[] = {
      {"a longer interval counts for more",
       {{0, 1000, {10, 100}}, {1000, 4000, {50, 500}}},
       0,
       {40, 400}},
      {"an interval shorter than a second counts for its share",
       {{0, 500, {100, 0}}, {500, 2500, {0, 0}}},
       0,
       {20, 0}},
      {"from inside an interval: only the part after it",
       {{0, 2000, {10, 0}}, {2000, 3000, {40, 0}}},
       1000,
       {25, 0}},
      {"from before the first sample: over what was measured",
       {{5000, 6000, {30, 60}}},
       0,
       {30, 60}},
      {"from after the last sample: nothing", {{0, 1000, {30, 60}}}, 2000, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ActivityRates average = SamplesOf(c.intervals).Average(c.from);
    EXPECT_DOUBLE_EQ(average.cpuPercent, c.average.cpuPercent);
    EXPECT_DOUBLE_EQ(average.bytesPerSecond, c.average.bytesPerSecond);
  }
}

TEST(QuietSamples, BelowJudgesOnlyTheMeasuresThatAreOn) {
  const QuietFloors floors{.cpuPercent = 10, .bytesPerSecond = 1000};
  EXPECT_TRUE(Below({9.99, 999}, floors));
  EXPECT_FALSE(Below({10, 0}, floors));  // at the floor is not below it
  EXPECT_FALSE(Below({0, 1000}, floors));
  EXPECT_TRUE(Below({100, 0}, {.bytesPerSecond = 1000}));
  EXPECT_TRUE(Below({0, 1e12}, {.cpuPercent = 10}));
}

TEST(QuietSamples, QuietForIsTheLongestQuietSpanBackFromTheLastSample) {
  const QuietFloors floors{.cpuPercent = 10};
  // 30 s busy at 50 %, then 10 s at 0: back to the 12th second the average is 100 / 12 %,
  // below 10; back to the 13th, 150 / 13 % is not, nor any longer span.
  std::vector<Interval> intervals;
  for (int64_t s = 0; s < 40; ++s)
    intervals.push_back({s * 1000, s * 1000 + 1000, {s < 30 ? 50.0 : 0.0, 0}});
  EXPECT_EQ(SamplesOf(intervals).QuietFor(floors), 12'000);
  // A second's burst within a quiet minute: the whole minute is quiet on average.
  intervals.clear();
  for (int64_t s = 0; s < 60; ++s)
    intervals.push_back({s * 1000, s * 1000 + 1000, {s == 58 ? 100.0 : 0.0, 0}});
  EXPECT_EQ(SamplesOf(intervals).QuietFor(floors), 60'000);
  EXPECT_EQ(QuietSamples().QuietFor(floors), 0);
}

TEST(QuietSamples, ADayOfSamplesStaysBoundedAndAveragesWithinABlock) {
  QuietSamples samples;
  // A day of one-second samples: busy (80 %) for the first twelve hours, then quiet.
  constexpr int64_t kDay = 86'400'000;
  for (int64_t at = 0; at < kDay; at += 1000) {
    samples.Add(at, at + 1000, {at < kDay / 2 ? 80.0 : 0.0, 0});
  }
  EXPECT_LT(sizeof(QuietSamples) + samples.Memory(), 64u * 1024);
  EXPECT_EQ(samples.Since(), 0);
  // The day's average is exact, as the sums are kept whole; over the last 18 hours a third is
  // busy, within one block of 86 400 / 1024 seconds.
  EXPECT_NEAR(samples.Average(0).cpuPercent, 40, 1e-9);
  const double block = 86'400.0 / QuietSamples::kMostRecords * 2;
  EXPECT_NEAR(samples.Average(kDay / 4).cpuPercent, 80.0 / 3, 80 * block / (kDay * 0.75 / 1000));
  samples.DropBefore(kDay / 2);
  EXPECT_GE(samples.Since(), kDay / 2 - block * 1000);
  EXPECT_NEAR(samples.Average(kDay / 2 + 3'600'000).cpuPercent, 0, 1e-9);
}

}  // namespace
}  // namespace tamrivo
