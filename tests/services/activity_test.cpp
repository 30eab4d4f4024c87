// The rates that a trigger waiting for quiet reads from two readings of counters: one row per
// interval, each naming the fault it would show (a counter that went back, an interface or a
// process that came or went, an id reused, a span other than one second, a misread).
#include "services/activity.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace tamrivo {
namespace {

// Milliseconds in the counters' 100-ns units.
constexpr uint64_t Ms(uint64_t milliseconds) { return milliseconds * 10'000; }

CpuTimes Cpu(uint64_t idleMs, uint64_t kernelMs, uint64_t userMs) {
  return {.idle = Ms(idleMs), .kernel = Ms(kernelMs), .user = Ms(userMs)};
}

void ExpectRates(const std::optional<ActivityRates>& rates, const ActivityRates& expected,
                 const char* what = "") {
  SCOPED_TRACE(what);
  ASSERT_TRUE(rates.has_value());
  EXPECT_NEAR(rates->cpuPercent, expected.cpuPercent, 1e-9);
  EXPECT_NEAR(rates->bytesPerSecond, expected.bytesPerSecond, 1e-9);
}

// One interval: two readings, and the rates that the second gives after the first set the base.
template <typename Counters>
struct Interval {
  const char* what;
  Counters before, now;
  ActivityRates expected;
};

template <typename Activity, typename Counters, std::size_t N>
void ExpectIntervals(const Interval<Counters> (&rows)[N]) {
  for (const Interval<Counters>& row : rows) {
    SCOPED_TRACE(row.what);
    Activity activity;
    EXPECT_EQ(activity.Sample(row.before), std::nullopt) << "the first reading only sets the base";
    ExpectRates(activity.Sample(row.now), row.expected);
  }
}

// Two processors over one second: one busy (half in kernel, half in user), one idle.
const CpuTimes kCpuAt0 = Cpu(5'000, 8'000, 4'000);
const CpuTimes kCpuAt1 = Cpu(6'000, 9'500, 4'500);  // busy 1'500 - 1'000 + 500 of 2'000: 50%

TEST(ComputerActivity, RatesAreTheChangeOverTheMeasuredTimeOfWhatBothReadingsHold) {
  const std::vector<InterfaceBytes> kNet0 = {{.luid = 1, .bytes = 1'000}, {.luid = 2, .bytes = 50}};
  const Interval<ComputerCounters> rows[] = {
      {"one second, one processor of two busy, 1000 bytes",
       {.at = 10'000, .cpu = kCpuAt0, .network = kNet0},
       {.at = 11'000,
        .cpu = kCpuAt1,
        .network = {{{.luid = 1, .bytes = 1'800}, {.luid = 2, .bytes = 250}}}},
       {.cpuPercent = 50, .bytesPerSecond = 1'000}},
      {"a late tick: 2.5 s measured, not one",
       {.at = 10'000, .network = kNet0},
       {.at = 12'500, .network = {{{.luid = 1, .bytes = 6'000}, {.luid = 2, .bytes = 50}}}},
       {.bytesPerSecond = 2'000}},
      {"an early tick: 250 ms measured, not one",
       {.at = 10'000, .network = kNet0},
       {.at = 10'250, .network = {{{.luid = 1, .bytes = 1'100}, {.luid = 2, .bytes = 50}}}},
       {.bytesPerSecond = 400}},
      {"the CPU share does not depend on the span",
       {.at = 10'000, .cpu = kCpuAt0},
       {.at = 10'100, .cpu = kCpuAt1},
       {.cpuPercent = 50}},
      {"every processor busy",
       {.at = 0, .cpu = Cpu(100, 200, 300)},
       {.at = 1'000, .cpu = Cpu(100, 1'200, 1'300)},
       {.cpuPercent = 100}},
      {"an interface's counter went back (a reset): it adds nothing, the other counts",
       {.at = 10'000, .network = kNet0},
       {.at = 11'000, .network = {{{.luid = 1, .bytes = 10}, {.luid = 2, .bytes = 350}}}},
       {.bytesPerSecond = 300}},
      {"an interface went away: nothing for it",
       {.at = 10'000, .network = kNet0},
       {.at = 11'000, .network = {{{.luid = 2, .bytes = 150}}}},
       {.bytesPerSecond = 100}},
      {"an interface came, with all it has ever counted: nothing for it",
       {.at = 10'000, .network = kNet0},
       {.at = 11'000,
        .network = {{{.luid = 3, .bytes = 9'000'000'000},
                     {.luid = 1, .bytes = 1'000},
                     {.luid = 2, .bytes = 70}}}},
       {.bytesPerSecond = 20}},
      {"another order of the same interfaces",
       {.at = 10'000, .network = kNet0},
       {.at = 11'000, .network = {{{.luid = 2, .bytes = 60}, {.luid = 1, .bytes = 1'005}}}},
       {.bytesPerSecond = 15}},
      {"idle went back: no CPU for the interval, the network still counts",
       {.at = 10'000, .cpu = kCpuAt0, .network = kNet0},
       {.at = 11'000, .cpu = Cpu(4'000, 9'500, 4'500), .network = {{{.luid = 1, .bytes = 1'100}}}},
       {.bytesPerSecond = 100}},
      {"kernel went back",
       {.at = 0, .cpu = kCpuAt1},
       {.at = 1'000, .cpu = Cpu(7'000, 9'000, 5'000)},
       {}},
      {"user went back",
       {.at = 0, .cpu = kCpuAt1},
       {.at = 1'000, .cpu = Cpu(7'000, 11'000, 4'000)},
       {}},
      {"idle grew more than kernel, which includes it: a misread, not a busy computer",
       {.at = 0, .cpu = Cpu(0, 1'000, 0)},
       {.at = 1'000, .cpu = Cpu(1'500, 2'000, 3'000)},
       {}},
      {"idle above kernel in both readings, growing alike: the interval is judged, not the sum",
       {.at = 0, .cpu = Cpu(9'000, 1'000, 0)},
       {.at = 1'000, .cpu = Cpu(9'500, 2'000, 0)},
       {.cpuPercent = 50}},
      {"the counters did not move: quiet, not a division by zero",
       {.at = 0, .cpu = kCpuAt0, .network = kNet0},
       {.at = 1'000, .cpu = kCpuAt0, .network = kNet0},
       {}},
      {"no CPU in the first reading",
       {.at = 0, .network = kNet0},
       {.at = 1'000, .cpu = kCpuAt1, .network = kNet0},
       {}},
      {"no CPU in the second reading", {.at = 0, .cpu = kCpuAt0}, {.at = 1'000}, {}},
      {"no network in the first reading",
       {.at = 0, .cpu = kCpuAt0},
       {.at = 1'000, .cpu = kCpuAt1, .network = kNet0},
       {.cpuPercent = 50}},
      {"no network in the second reading", {.at = 0, .network = kNet0}, {.at = 1'000}, {}},
      {"no interface at all",
       {.at = 0, .network = std::vector<InterfaceBytes>{}},
       {.at = 1'000, .network = std::vector<InterfaceBytes>{}},
       {}},
  };
  ExpectIntervals<ComputerActivity>(rows);
}

// Readings in a row: each interval is measured from the reading before it, and a clock that
// stood still or went back never divides by its span.
TEST(ComputerActivity, TheBaseMovesOnlyWithAClockThatMovesOn) {
  auto net = [](int64_t at, uint64_t bytes) {
    return ComputerCounters{.at = at, .network = {{{.luid = 7, .bytes = bytes}}}};
  };
  ComputerActivity activity;
  EXPECT_EQ(activity.Sample(net(1'000, 0)), std::nullopt) << "the first reading";
  ExpectRates(activity.Sample(net(2'000, 500)), {.bytesPerSecond = 500});
  ExpectRates(activity.Sample(net(3'000, 800)), {.bytesPerSecond = 300},
              "measured from the last reading, not the first");
  EXPECT_EQ(activity.Sample(net(3'000, 900)), std::nullopt) << "the clock stood still";
  ExpectRates(activity.Sample(net(3'500, 1'300)), {.bytesPerSecond = 1'000},
              "measured across the reading at the same time");
  EXPECT_EQ(activity.Sample(net(2'000, 1'400)), std::nullopt) << "the clock went back";
  ExpectRates(activity.Sample(net(2'500, 1'500)), {.bytesPerSecond = 200},
              "measured from the reading after the step back");
}

TEST(ProgramActivity, RatesAreSummedOverTheProcessesThatBothReadingsName) {
  const ProcessCounters kMain{.id = 40, .created = 1'000, .cpu = Ms(2'000), .io = 10'000};
  const ProcessCounters kHelper{.id = 44, .created = 1'200, .cpu = Ms(300), .io = 0};
  auto grown = [](ProcessCounters process, uint64_t cpuMs, uint64_t io) {
    process.cpu += Ms(cpuMs);
    process.io += io;
    return process;
  };
  const Interval<ProgramCounters> rows[] = {
      {"half of one processor for one second, 4096 bytes",
       {.at = 5'000, .processes = {kMain}},
       {.at = 6'000, .processes = {grown(kMain, 500, 4'096)}},
       {.cpuPercent = 50, .bytesPerSecond = 4'096}},
      {"two processes, each keeping a processor busy: past 100",
       {.at = 5'000, .processes = {kMain, kHelper}},
       {.at = 6'000, .processes = {grown(kMain, 1'000, 100), grown(kHelper, 1'000, 300)}},
       {.cpuPercent = 200, .bytesPerSecond = 400}},
      {"a late tick: 4 s measured, not one",
       {.at = 5'000, .processes = {kMain}},
       {.at = 9'000, .processes = {grown(kMain, 1'000, 8'000)}},
       {.cpuPercent = 25, .bytesPerSecond = 2'000}},
      {"an early tick: 200 ms measured, not one",
       {.at = 5'000, .processes = {kMain}},
       {.at = 5'200, .processes = {grown(kMain, 100, 100)}},
       {.cpuPercent = 50, .bytesPerSecond = 500}},
      {"the id reused by a new process: nothing from the old one's counters",
       {.at = 5'000, .processes = {kMain}},
       {.at = 6'000, .processes = {{.id = 40, .created = 5'500, .cpu = Ms(2'600), .io = 99'000}}},
       {}},
      {"a process ended: the others count",
       {.at = 5'000, .processes = {kMain, kHelper}},
       {.at = 6'000, .processes = {grown(kHelper, 250, 64)}},
       {.cpuPercent = 25, .bytesPerSecond = 64}},
      {"a process started, with all it has ever counted: nothing for it",
       {.at = 5'000, .processes = {kMain}},
       {.at = 6'000, .processes = {kHelper, grown(kMain, 100, 0)}},
       {.cpuPercent = 10}},
      {"a CPU counter went back: the I/O still counts",
       {.at = 5'000, .processes = {kMain}},
       {.at = 6'000, .processes = {{.id = 40, .created = 1'000, .cpu = Ms(1'000), .io = 10'500}}},
       {.bytesPerSecond = 500}},
      {"an I/O counter went back: the CPU still counts",
       {.at = 5'000, .processes = {kMain}},
       {.at = 6'000, .processes = {{.id = 40, .created = 1'000, .cpu = Ms(2'100), .io = 0}}},
       {.cpuPercent = 10}},
      {"no process in either reading", {.at = 5'000}, {.at = 6'000}, {}},
  };
  ExpectIntervals<ProgramActivity>(rows);
}

TEST(ProgramActivity, TheBaseMovesOnlyWithAClockThatMovesOn) {
  auto at = [](int64_t at, uint64_t cpuMs) {
    return ProgramCounters{.at = at, .processes = {{.id = 9, .created = 1, .cpu = Ms(cpuMs)}}};
  };
  ProgramActivity activity;
  EXPECT_EQ(activity.Sample(at(0, 0)), std::nullopt) << "the first reading";
  ExpectRates(activity.Sample(at(1'000, 300)), {.cpuPercent = 30});
  EXPECT_EQ(activity.Sample(at(1'000, 400)), std::nullopt) << "the clock stood still";
  ExpectRates(activity.Sample(at(2'000, 800)), {.cpuPercent = 50},
              "measured across the reading at the same time");
  EXPECT_EQ(activity.Sample(at(-5'000, 900)), std::nullopt) << "the clock went back";
  ExpectRates(activity.Sample(at(-4'000, 1'900)), {.cpuPercent = 100});
}

}  // namespace
}  // namespace tamrivo
