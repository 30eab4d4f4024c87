// One schedule's record against the two clocks: what a look shows, when it is due, and how a
// gap, an unseen warning and a postponement change that. The property test of the two
// schedules together (schedule_promises.cpp) draws random histories; these are the rows a
// reader checks by hand.
#include "services/schedule.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace tamrivo {
namespace {

constexpr int64_t kStart = 5'000'000;     // the schedule clock at the start, ms
constexpr int64_t kWall = 3'500'000'000;  // the wall clock then, whole seconds

Clocks At(int64_t ms, int64_t wallStep = 0) { return {kStart + ms, kWall + ms / 1000 + wallStep}; }

// One look, after looks every second since the previous step unless `gap` says the program
// could not look in between; after each look the warning is on screen exactly while the
// schedule warns. `line` -1 means no line yet.
struct Step {
  int64_t at;  // ms after the start
  int32_t line;
  int32_t seconds;
  bool due = false;
  int64_t wallStep = 0;  // the wall clock set apart by this many seconds from here on
  bool gap = false;
};

// A look as the schedules make it: the look, what it shows, and the warning noted.
ScheduleView LookAndWarn(Schedule& schedule, Clocks now) {
  Look(schedule, now);
  const ScheduleView view = See(schedule, now);
  if (view.warns) {
    NoteWarned(schedule, now);
  } else {
    NoteUnwarned(schedule);
  }
  return view;
}

// Looks every second from `from` (not included) to `to` (not included).
void LookEverySecond(Schedule& schedule, int64_t from, int64_t to, int64_t wallStep = 0) {
  for (int64_t at = from + 1000; at < to; at += 1000) {
    ASSERT_FALSE(LookAndWarn(schedule, At(at, wallStep)).due) << "at " << at;
  }
}

struct Case {
  const char* name;
  bool atTime;
  int64_t amount;  // countdown seconds, or seconds from the start to the at-time moment
  std::vector<Step> steps;
};

TEST(Schedule, LooksAgainstTheClocks) {
  // clang-format off
  const Case cases[] = {
      {"on time: the k-th second shows T-k+1, the (T+2)-th is due", false, 2,
       {{0, -1, 3}, {1000, 2, 2}, {2000, 1, 1}, {3000, 0, 0}, {4000, 0, 0, true}}},
      {"a look before the first second shows no line; early looks take no second off", false, 5,
       {{0, -1, 6}, {500, -1, 6}, {999, -1, 6}, {1000, 5, 5}, {1000, 5, 5}, {1999, 5, 5}}},
      {"a stall that ends before the due moment moves nothing", false, 30,
       {{0, -1, 31}, {1000, 30, 30}, {11'500, 20, 20, false, 0, true}, {31'000, 0, 0},
        {32'000, 0, 0, true}}},
      {"a stall across the due moment waits for a fresh warning of the schedule's length", false, 30,
       {{0, -1, 31}, {1000, 30, 30}, {41'000, 31, 31, false, 0, true}, {72'999, 0, 0},
        {73'000, 0, 0, true}}},
      {"asleep an hour across the due moment: a minute's warning after it", false, 600,
       {{1000, 600, 600}, {3'601'000, 59, 59, false, 0, true}, {3'660'000, 0, 0},
        {3'661'000, 0, 0, true}}},
      {"at-time: the wall clock names the moment", true, 120,
       {{1000, 120, 120}, {121'000, 0, 0}, {122'000, 0, 0, true}}},
      {"at-time: the wall clock set back an hour", true, 120,
       {{1000, 120, 120}, {2000, 3719, 3719, false, -3600}}},
      {"at-time: the wall clock set forward past the moment, unwarned", true, 120,
       {{1000, 120, 120}, {1500, 59, 59, false, 3600}, {61'500, 0, 0, true, 3600}}},
      {"the longest countdown", false, std::numeric_limits<int32_t>::max(),
       {{1000, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Schedule schedule = c.atTime ? StartAtTime(At(0), kWall + c.amount)
                                 : StartCountdown(At(0), static_cast<int32_t>(c.amount));
    int64_t previous = 0;
    for (const Step& step : c.steps) {
      SCOPED_TRACE("at " + std::to_string(step.at));
      if (!step.gap) LookEverySecond(schedule, previous, step.at, step.wallStep);
      previous = step.at;
      const Clocks now = At(step.at, step.wallStep);
      const ScheduleView view = LookAndWarn(schedule, now);
      const Schedule looked = schedule;
      Look(schedule, now);
      EXPECT_EQ(schedule, looked) << "a second look at the same clocks changed the record";
      EXPECT_EQ(See(schedule, now), view);
      ASSERT_EQ(view.due, step.due);
      if (view.due) break;
      EXPECT_EQ(view.hasLine ? view.seconds : -1, step.line);
      EXPECT_EQ(view.seconds, step.seconds);
    }
  }
}

TEST(Schedule, DueOnlyWithItsWarningShown) {
  // The warning could not be shown until 40 s: the action waits for it, then for its length.
  Schedule schedule = StartCountdown(At(0), 30);
  for (int64_t at = 0; at <= 40'000; at += 1000) {
    Look(schedule, At(at));
    EXPECT_FALSE(See(schedule, At(at)).due) << at;
  }
  NoteWarned(schedule, At(40'000));
  LookEverySecond(schedule, 40'000, 72'000);
  EXPECT_TRUE(LookAndWarn(schedule, At(72'000)).due);
}

TEST(Schedule, ASuspendMakesTheNextLookOneAfterASleep) {
  Schedule schedule = StartCountdown(At(0), 1);
  NoteWarned(schedule, At(0));
  Look(schedule, At(2000));
  NoteSuspend(schedule);
  const ScheduleView afterSleep = LookAndWarn(schedule, At(3000));  // a second on, after a suspend
  EXPECT_FALSE(afterSleep.due);
  EXPECT_EQ(afterSleep.seconds, 2) << "the wait of a 3-s schedule";
  LookEverySecond(schedule, 3000, 6000);
  EXPECT_TRUE(LookAndWarn(schedule, At(6000)).due);
}

TEST(Schedule, PostponingMovesTheActionTenMinutesLaterAndTakesTheWarningAway) {
  struct PostponeCase {
    const char* name;
    bool atTime;
    int64_t postponeAt;  // ms after the start
    int64_t dueAt;       // ms after the start, after the postponement
  };
  const PostponeCase cases[] = {
      {"countdown", false, 1000, 632'000},
      {"at-time, on the wall clock", true, 1000, 632'000},
      {"overrun: the end of its wait", false, 50'000, 50'000 + 32'000 + 600'000},
  };
  for (const PostponeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Schedule schedule = c.atTime ? StartAtTime(At(0), kWall + 30) : StartCountdown(At(0), 30);
    NoteWarned(schedule, At(0));
    Look(schedule, At(c.postponeAt));
    NoteWarned(schedule, At(c.postponeAt));
    Postpone(schedule, At(c.postponeAt), 600);
    EXPECT_FALSE(schedule.warnedSince.has_value());
    EXPECT_FALSE(See(schedule, At(c.postponeAt)).warns);
    int64_t at = c.postponeAt;
    while (at < c.dueAt + 5000 && !LookAndWarn(schedule, At(at)).due) at += 1000;
    EXPECT_EQ(at, c.dueAt);
  }
}

}  // namespace
}  // namespace tamrivo
