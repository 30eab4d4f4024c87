#include "services/schedule_run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace tamrivo {
namespace {

constexpr int64_t kStart = 5'000'000;  // the schedule clock at the start, ms
constexpr int32_t kLargest = std::numeric_limits<int32_t>::max();

// One look at a moment after the start: a tick of the schedule's timer, or another look (a
// resume, a change of the clock). `line` -1: no line to show; `due`: the action is requested.
struct Step {
  int64_t at;  // ms after the start
  bool tick;
  int32_t line;
  int32_t requestIn;
  bool due = false;
};
constexpr Step Tick(int64_t at, int32_t line, int32_t requestIn) { return {at, true, line, requestIn}; }
constexpr Step Other(int64_t at, int32_t line, int32_t requestIn) { return {at, false, line, requestIn}; }
constexpr Step DueTick(int64_t at) { return {at, true, 0, 0, true}; }

struct Case {
  const char* name;
  int32_t target;
  std::vector<Step> steps;
};

// Runs the steps on one schedule, marking it warned as the scheduler does: at the first look
// that finds its action a minute or less away. A due step ends the case.
void RunSteps(const Case& c) {
  SCOPED_TRACE(c.name);
  ScheduleRun run = StartRun(kStart, c.target);
  int32_t counted = 0;
  for (const Step& step : c.steps) {
    SCOPED_TRACE("at " + std::to_string(step.at) + (step.tick ? " tick" : " look"));
    const int64_t now = kStart + step.at;
    const Look look = LookAtRun(run, c.target, counted, now, step.tick);
    ASSERT_EQ(look.due, step.due);
    if (look.due) return;
    EXPECT_EQ(look.hasLine ? look.lineSeconds : -1, step.line);
    EXPECT_EQ(look.requestIn, step.requestIn);
    if (look.requestIn <= kLongestWarningSeconds && !run.warned) {
      run.warned = true;
      run.warnedAt = now;
    }
  }
}

TEST(ScheduleRun, TicksAndGapsAgainstTheClock) {
  const Case cases[] = {
      {"ticks on time: the k-th shows T-k+1, the (T+2)-th is due",
       2, {Tick(1000, 2, 3), Tick(2000, 1, 2), Tick(3000, 0, 1), DueTick(4000)}},
      {"ticks with the clock standing still count one each",
       2, {Tick(0, 2, 3), Tick(0, 1, 2), Tick(0, 0, 1), DueTick(0)}},
      {"ticks a little early count one each",
       2, {Tick(999, 2, 3), Tick(1998, 1, 2), Tick(2997, 0, 1), DueTick(3996)}},
      {"ticks a little late do not skip",
       2, {Tick(1015, 2, 3), Tick(2030, 1, 2), Tick(3045, 0, 1), DueTick(4060)}},
      {"not due a moment before the due moment",
       2, {Tick(0, 2, 3), Other(3999, 0, 1), DueTick(4000)}},
      {"a thread blocked for 10 s: the merged tick shows the clock's time, the action stays",
       30, {Tick(1000, 30, 31), Tick(12000, 19, 20), Tick(13000, 18, 19), Tick(31000, 0, 1),
            DueTick(32000)}},
      {"another look between ticks shows the last tick's line and counts nothing",
       10, {Tick(1000, 10, 11), Other(1500, 10, 11), Other(1600, 10, 11), Tick(2000, 9, 10)}},
      {"a look before the first second has no line",
       10, {Other(0, -1, 12), Other(999, -1, 12), Tick(1000, 10, 11)}},
      {"a sleep that ends before the due moment: on time, warned at the resume",
       600, {Tick(1000, 600, 601), Other(572500, 29, 30), Tick(573000, 28, 29), Tick(601000, 0, 1),
             DueTick(602000)}},
      {"a sleep of an hour across the due moment: a minute's warning first, counted from the resume",
       600, {Tick(1000, 600, 601), Other(3601500, 60, 60), Tick(3602000, 60, 60), Tick(3631000, 31, 31),
             Tick(3661000, 1, 1), Tick(3661499, 1, 1), DueTick(3661500)}},
      {"an overrun schedule shorter than a minute waits its own length",
       8, {Tick(40000, 10, 10), Tick(49999, 1, 1), DueTick(50000)}},
  };
  for (const Case& c : cases) RunSteps(c);
}

TEST(ScheduleRun, APeekChangesNothing) {
  ScheduleRun run = StartRun(kStart, 600);
  int32_t counted = 3;
  const ScheduleRun before = run;
  const Look peek = PeekAtRun(run, 600, counted, kStart + 3'600'000);
  EXPECT_EQ(run, before);
  EXPECT_FALSE(peek.due);
  EXPECT_EQ(peek.requestIn, kLongestWarningSeconds);  // as the look would find it: overrun
  const Look look = LookAtRun(run, 600, counted, kStart + 3'600'000, false);
  EXPECT_TRUE(run.overran);
  EXPECT_EQ(look.requestIn, peek.requestIn);
  EXPECT_EQ(counted, 3);
}

TEST(ScheduleRun, LargeTargetsAndClocksSaturateRatherThanWrap) {
  ScheduleRun run = StartRun(kStart, kLargest);
  EXPECT_EQ(run.length, kLargest);
  int32_t counted = kLargest - 1;
  Look look = LookAtRun(run, kLargest, counted, kStart + 1000, true);
  EXPECT_FALSE(look.due);
  EXPECT_EQ(look.lineSeconds, 1);
  EXPECT_EQ(counted, kLargest);
  look = LookAtRun(run, kLargest, counted, kStart + 2000, true);
  EXPECT_FALSE(look.due);  // never past the largest target
  EXPECT_EQ(counted, kLargest);

  ScheduleRun late = StartRun(0, 10);
  int32_t none = 0;
  look = LookAtRun(late, 10, none, std::numeric_limits<int64_t>::max() / 2, true);
  EXPECT_TRUE(late.overran);
  EXPECT_EQ(look.requestIn, 12);
}

// The target that aims a running schedule at a moment `secondsFromNow` away keeps its due moment
// at or after that moment's two on-time seconds: never earlier.
TEST(ScheduleRun, TargetFromStartNeverBringsTheMomentForward) {
  struct AimCase {
    int64_t sinceStart;
    int32_t secondsFromNow;
    int32_t target;
  };
  const AimCase cases[] = {
      {0, 10, 10},
      {1000, 10, 11},
      {1500, 10, 12},
      {1001, -20, -18},
      {3'600'000, 3599, 7199},
      {0, kLargest, kLargest},
  };
  for (const AimCase& c : cases) {
    const int32_t target = TargetFromStart(kStart, kStart + c.sinceStart, c.secondsFromNow);
    EXPECT_EQ(target, c.target) << c.sinceStart << " " << c.secondsFromNow;
    if (target != kLargest) {
      EXPECT_GE((int64_t{target} + 2) * 1000, c.sinceStart + (int64_t{c.secondsFromNow} + 2) * 1000);
    }
  }
}

TEST(ScheduleRun, PostponingMovesTheActionLaterByTheSecondsAndTakesTheWarningAway) {
  // On time: the target grows; the warning is gone until a minute is left again.
  ScheduleRun run = StartRun(kStart, 30);
  run.warned = true;
  run.warnedAt = kStart;
  EXPECT_EQ(PostponeRun(run, 30, kStart + 5000, 600), 630);
  EXPECT_FALSE(run.warned);
  EXPECT_EQ(run.length, 632);

  // Overrun and waiting for its warning until +3 661 000: now due 600 s after that.
  ScheduleRun overrun = StartRun(kStart, 600);
  int32_t counted = 1;
  LookAtRun(overrun, 600, counted, kStart + 3'601'000, false);
  ASSERT_TRUE(overrun.overran);
  overrun.warned = true;
  overrun.warnedAt = kStart + 3'601'000;
  const int32_t target = PostponeRun(overrun, 600, kStart + 3'630'000, 600);
  EXPECT_EQ(target, 4259);  // due at (4259 + 2) s = 4 261 000 ms
  EXPECT_FALSE(overrun.overran);
  EXPECT_FALSE(overrun.warned);
  const Look before = PeekAtRun(overrun, target, counted, kStart + 4'260'999);
  EXPECT_FALSE(before.due);
  EXPECT_EQ(before.requestIn, 1);
}

}  // namespace
}  // namespace tamrivo
