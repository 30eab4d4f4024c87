// One schedule's record against the two clocks: what a look shows, when it is due, and how a
// gap, an unseen warning and a postponement change that; then the two schedules through a host.
// The property test of the two schedules together (schedule_promises.cpp) draws random
// histories; these are the rows a reader checks by hand.
#include "services/schedule.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "services/schedules.h"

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
      {"a look exactly two seconds after the last is no gap: due at once", false, 5,
       {{6000, 0, 0}, {8000, 0, 0, true, 0, true}}},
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
    int64_t amount;
    int64_t looksUntil;  // ms after the start: looks every second up to here, warned as due
    int64_t postponeAt;  // ms after the start, with no look since `looksUntil`
    int64_t dueAt;       // ms after the start, after the postponement
    int64_t wallStepAt = 0;
    int64_t wallStep = 0;  // the wall clock set forward this far from `wallStepAt` on
  };
  const PostponeCase cases[] = {
      {"countdown", false, 30, 1000, 1000, 632'000},
      {"at-time, on the wall clock", true, 30, 1000, 1000, 632'000},
      {"overrun: the end of its wait", false, 30, 0, 50'000, 50'000 + 32'000 + 600'000},
      {"after a stall across the due moment, before any look: the fresh wait moved", false, 30,
       31'000, 331'000, 331'000 + 32'000 + 600'000},
      {"due, not yet looked at: ten minutes after the click", false, 30, 31'000, 32'500, 632'500},
      {"at-time, the clock set forward past it: ten minutes after the click", true, 40, 12'000,
       12'000, 612'000, 14'000, 660},
      {"at-time, the clock set back: later with the clock", true, 40, 12'000, 12'000, 742'000,
       14'000, -100},
  };
  for (const PostponeCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto at = [&](int64_t ms) { return At(ms, ms >= c.wallStepAt ? c.wallStep : 0); };
    Schedule schedule = c.atTime ? StartAtTime(At(0), kWall + c.amount)
                                 : StartCountdown(At(0), static_cast<int32_t>(c.amount));
    for (int64_t ms = 0; ms <= c.looksUntil; ms += 1000) LookAndWarn(schedule, At(ms));
    Postpone(schedule, At(c.postponeAt), 600);
    EXPECT_FALSE(schedule.warnedSince.has_value());
    EXPECT_FALSE(See(schedule, At(c.postponeAt)).warns);
    int64_t ms = c.postponeAt;
    while (ms < c.dueAt + 5000 && !LookAndWarn(schedule, at(ms)).due) ms += 1000;
    EXPECT_EQ(ms, c.dueAt);
  }
}

// The two schedules through a host that records what they show and ask for.
class RecordingHost final : public ScheduleHost {
 public:
  struct Shown {
    ScheduleMode mode;
    int32_t seconds;
    bool held = false;
    friend bool operator==(const Shown&, const Shown&) = default;
    friend void PrintTo(const Shown& shown, std::ostream* os) {
      *os << (shown.mode == ScheduleMode::Countdown ? "countdown "
              : shown.mode == ScheduleMode::AtTime  ? "at-time "
                                                    : "trigger ")
          << shown.seconds << (shown.held ? " held" : "");
    }
  };

  int64_t ms = kStart;
  int64_t wallStep = 0;  // the wall clock set apart by this many seconds
  int64_t lastInput = kStart;
  bool otherUser = false;   // another user's session is active
  bool neverHolds = false;  // the action is a log-off, which ends only our own session
  bool watching = false;    // someone plainly watches the screen
  std::optional<ActivityRates> rates = ActivityRates{};  // what each sample measures
  int newPrograms = 0;  // programs of the trigger's name started since they were last listed
  std::optional<Shown> line;
  bool waiting = false;  // the line says what the trigger waits for
  int triggersGone = 0;
  std::optional<Shown> warning;
  std::optional<Shown> notice;
  struct Notice {
    int64_t at;  // ms after the start
    Shown shown;
    friend bool operator==(const Notice&, const Notice&) = default;
    friend void PrintTo(const Notice& notice, std::ostream* os) {
      *os << "at " << notice.at << " ms: ";
      PrintTo(notice.shown, os);
    }
  };
  std::vector<Notice> notices;
  std::vector<ScheduleMode> requests;
  // Messages that a real warning window may let in while it comes up, or the power call while
  // it runs: each run once.
  std::function<void()> whileShowingWarning;
  std::function<void()> whileRequestingAction;

  Clocks Now() override { return At(ms - kStart, wallStep); }
  void SetTimerRunning(ScheduleMode, bool) override {}
  void ShowStarted() override {}
  void ShowStopped() override {
    line.reset();
    waiting = false;
  }
  void ShowLine(ScheduleMode mode, int32_t seconds, bool held) override {
    line = Shown{mode, seconds, held};
    waiting = false;
  }
  void ShowWaiting() override {
    line.reset();
    waiting = true;
  }
  int64_t SinceInput() override { return ms - lastInput; }
  bool SomeoneWatching() override { return watching; }
  std::optional<ActivityRates> Measure() override { return rates; }
  bool ProgramsAgain() override { return std::exchange(newPrograms, 0) > 0; }
  bool ActionHeld(ScheduleMode) override { return otherUser && !neverHolds; }
  void TriggerGone() override { ++triggersGone; }
  bool ShowWarning(ScheduleMode mode, int32_t seconds, bool held) override {
    if (whileShowingWarning) std::exchange(whileShowingWarning, nullptr)();
    warning = Shown{mode, seconds, held};
    return true;
  }
  void HideWarning() override { warning.reset(); }
  bool ShowNotice(ScheduleMode mode, int32_t seconds) override {
    notice = Shown{mode, seconds};
    notices.push_back({.at = ms - kStart, .shown = *notice});
    return true;
  }
  void HideNotice() override { notice.reset(); }
  void KeepComputerAwake(bool) override {}
  void RequestAction(ScheduleMode mode) override {
    requests.push_back(mode);
    if (whileRequestingAction) std::exchange(whileRequestingAction, nullptr)();
  }
};

constexpr ScheduleMode kCountdown = ScheduleMode::Countdown;
constexpr ScheduleMode kAtTime = ScheduleMode::AtTime;
constexpr ScheduleMode kTrigger = ScheduleMode::Trigger;
constexpr TriggerWait kProcessEnd{.event = TriggerWait::Event::ProcessEnd};
constexpr TriggerWait kIdle20s{.event = TriggerWait::Event::Idle, .idleFor = 20'000};
constexpr TriggerWait kByName{.event = TriggerWait::Event::ProcessEnd, .byName = true};
// Quiet for 20 s: CPU below 10 %, network below 100 KB/s.
constexpr TriggerWait kQuiet20s{.event = TriggerWait::Event::Quiet,
                                .idleFor = 20'000,
                                .floors = {.cpuPercent = 10, .bytesPerSecond = 102'400}};
constexpr ActivityRates kBusy{.cpuPercent = 50};

// Seconds of ticks on time, the countdown's timer first.
void TickSeconds(Schedules& schedules, RecordingHost& host, int seconds) {
  for (int i = 0; i < seconds; ++i) {
    host.ms += 1000;
    for (ScheduleMode mode : {kCountdown, kAtTime, kTrigger}) {
      if (schedules.Running(mode)) schedules.Tick(mode);
    }
  }
}

TEST(Schedules, WhatTheHostShowsAfterAHistory) {
  using Shown = RecordingHost::Shown;
  struct HostCase {
    const char* name;
    std::function<void(Schedules&, RecordingHost&)> history;
    std::vector<ScheduleMode> requests;
    std::optional<Shown> warning;
    std::optional<Shown> line;
    bool waiting = false;
  };
  const HostCase cases[] = {
      {"a command's stop, with no look after it, takes the warning away",
       [](Schedules& s, RecordingHost& h) {
         s.Press(kCountdown, 30);
         TickSeconds(s, h, 1);
         s.StopEvery();
       },
       {},
       std::nullopt,
       std::nullopt},
      {"when one schedule acts, the line shows the seconds of the other's warning",
       [](Schedules& s, RecordingHost& h) {
         s.Press(kCountdown, 5);
         s.Press(kAtTime, 28);
         TickSeconds(s, h, 6);
         h.ms += 1000;
         s.Tick(kCountdown);  // the countdown acts; the at-time tick has not come yet
       },
       {kCountdown},
       Shown{kAtTime, 22},
       Shown{kAtTime, 22}},
      {"a postponement clicked before the first look after a stall moves the fresh wait",
       [](Schedules& s, RecordingHost& h) {
         s.Press(kCountdown, 30);
         TickSeconds(s, h, 31);
         h.ms += 300'000;
         s.PostponeWarned();
         TickSeconds(s, h, 631);  // 962 s after the press: 331 + 32 + 600 is a second away
       },
       {},
       Shown{kCountdown, 0},
       Shown{kCountdown, 0}},
      {"a cancel let in while the warning comes up stops it, and no warning stays",
       [](Schedules& s, RecordingHost& h) {
         h.whileShowingWarning = [&s] { s.StopEvery(); };
         s.Press(kCountdown, 30);
       },
       {},
       std::nullopt,
       std::nullopt},
      {"a cancel let in while the action is asked for finds no warning to act on",
       [](Schedules& s, RecordingHost& h) {
         s.Press(kCountdown, 5);
         h.whileRequestingAction = [&s] { s.Cancel(); };
         TickSeconds(s, h, 7);
       },
       {kCountdown},
       std::nullopt,
       Shown{kCountdown, 0}},
      {"a command let in while the warning comes up replaces the schedule: its warning shows",
       [](Schedules& s, RecordingHost& h) {
         s.Press(kCountdown, 100);
         TickSeconds(s, h, 40);
         h.whileShowingWarning = [&s] {
           s.StopEvery();
           s.Press(kCountdown, 45);
         };
         TickSeconds(s, h, 1);  // 60 s left: the warning comes up at this tick
       },
       {},
       Shown{kCountdown, 46},
       std::nullopt},
      {"a process trigger waits without a warning, however long",
       [](Schedules& s, RecordingHost& h) {
         s.StartTrigger(kProcessEnd);
         h.ms += 3'600'000;
         s.Resumed();
       },
       {},
       std::nullopt,
       std::nullopt,
       true},
      {"when the programs end, the warning and the line show one number from 60",
       [](Schedules& s, RecordingHost& h) {
         s.StartTrigger(kProcessEnd);
         h.ms += 5000;
         s.ProcessesEnded();
       },
       {},
       Shown{kTrigger, 60},
       Shown{kTrigger, 60}},
      {"and the action comes after a minute on screen, once",
       [](Schedules& s, RecordingHost& h) {
         s.StartTrigger(kProcessEnd);
         s.ProcessesEnded();
         TickSeconds(s, h, 60);
         s.ProcessesEnded();
         TickSeconds(s, h, 3);
       },
       {kTrigger},
       std::nullopt,
       Shown{kTrigger, 0}},
      {"a postponed trigger's warning comes back ten minutes later",
       [](Schedules& s, RecordingHost& h) {
         s.StartTrigger(kProcessEnd);
         s.ProcessesEnded();
         TickSeconds(s, h, 10);
         s.PostponeWarned();
         TickSeconds(s, h, 600);
       },
       {},
       Shown{kTrigger, 50},
       Shown{kTrigger, 50}},
      {"a press while a trigger waits stops it",
       [](Schedules& s, RecordingHost& h) {
         s.StartTrigger(kIdle20s);
         TickSeconds(s, h, 5);
         s.Press(kCountdown, 30);
         TickSeconds(s, h, 30);
       },
       {},
       std::nullopt,
       std::nullopt},
      {"an idle trigger waits its amount without input",
       [](Schedules& s, RecordingHost& h) {
         s.StartTrigger(kIdle20s);
         TickSeconds(s, h, 19);
       },
       {},
       std::nullopt,
       std::nullopt,
       true},
      {"then its warning comes with 60",
       [](Schedules& s, RecordingHost& h) {
         s.StartTrigger(kIdle20s);
         TickSeconds(s, h, 20);
       },
       {},
       Shown{kTrigger, 60},
       Shown{kTrigger, 60}},
      {"input during the wait counts the amount again from the input",
       [](Schedules& s, RecordingHost& h) {
         s.StartTrigger(kIdle20s);
         TickSeconds(s, h, 10);
         h.lastInput = h.ms - 500;
         TickSeconds(s, h, 19);
       },
       {},
       std::nullopt,
       std::nullopt,
       true},
      {"input older than the trigger does not shorten its wait",
       [](Schedules& s, RecordingHost& h) {
         h.lastInput = h.ms - 3'600'000;
         s.StartTrigger(kIdle20s);
         TickSeconds(s, h, 19);
       },
       {},
       std::nullopt,
       std::nullopt,
       true},
      {"input while its warning is up takes the warning away and waits again",
       [](Schedules& s, RecordingHost& h) {
         s.StartTrigger(kIdle20s);
         TickSeconds(s, h, 25);
         h.lastInput = h.ms - 200;
         TickSeconds(s, h, 19);
       },
       {},
       std::nullopt,
       std::nullopt,
       true},
      {"and the warning comes again after the amount",
       [](Schedules& s, RecordingHost& h) {
         s.StartTrigger(kIdle20s);
         TickSeconds(s, h, 25);
         h.lastInput = h.ms - 200;
         TickSeconds(s, h, 20);  // 20.2 s after the input
       },
       {},
       Shown{kTrigger, 60},
       Shown{kTrigger, 60}},
      {"held at its moment while another user is on: the warning and the line say so",
       [](Schedules& s, RecordingHost& h) {
         h.otherUser = true;
         s.Press(kCountdown, 100);
         TickSeconds(s, h, 200);
       },
       {},
       Shown{kCountdown, 0, true},
       Shown{kCountdown, 0, true}},
      {"a log-off is never held",
       [](Schedules& s, RecordingHost& h) {
         h.otherUser = true;
         h.neverHolds = true;
         s.Press(kCountdown, 5);
         TickSeconds(s, h, 7);
       },
       {kCountdown},
       std::nullopt,
       Shown{kCountdown, 0}},
      {"released: the warning comes afresh with a minute",
       [](Schedules& s, RecordingHost& h) {
         h.otherUser = true;
         s.Press(kCountdown, 100);
         TickSeconds(s, h, 110);
         h.otherUser = false;
         TickSeconds(s, h, 60);
       },
       {},
       Shown{kCountdown, 0},
       Shown{kCountdown, 0}},
      {"and the action comes when that minute is over",
       [](Schedules& s, RecordingHost& h) {
         h.otherUser = true;
         s.Press(kCountdown, 100);
         TickSeconds(s, h, 110);
         h.otherUser = false;
         TickSeconds(s, h, 61);
       },
       {kCountdown},
       std::nullopt,
       Shown{kCountdown, 0}},
      {"a late tick that finds the hold over starts the fresh minute, and does not act",
       [](Schedules& s, RecordingHost& h) {
         h.otherUser = true;
         s.Press(kCountdown, 100);
         TickSeconds(s, h, 110);
         h.otherUser = false;
         h.ms += 300'000;
         s.Tick(kCountdown);
       },
       {},
       Shown{kCountdown, 59},
       Shown{kCountdown, 59}},
      {"held again when another user comes back during the fresh minute",
       [](Schedules& s, RecordingHost& h) {
         h.otherUser = true;
         s.Press(kCountdown, 100);
         TickSeconds(s, h, 110);
         h.otherUser = false;
         TickSeconds(s, h, 30);
         h.otherUser = true;
         TickSeconds(s, h, 40);
       },
       {},
       Shown{kCountdown, 0, true},
       Shown{kCountdown, 0, true}},
      {"postponed while held: the action ten minutes after the click",
       [](Schedules& s, RecordingHost& h) {
         h.otherUser = true;
         s.Press(kAtTime, 100);
         TickSeconds(s, h, 3600);
         s.PostponeWarned();
         h.otherUser = false;
         TickSeconds(s, h, 600);
       },
       {kAtTime},
       std::nullopt,
       Shown{kAtTime, 0}},
      {"and held again then if the other user is still on",
       [](Schedules& s, RecordingHost& h) {
         h.otherUser = true;
         s.Press(kAtTime, 100);
         TickSeconds(s, h, 3600);
         s.PostponeWarned();
         TickSeconds(s, h, 599);
         EXPECT_EQ(h.warning, (RecordingHost::Shown{kAtTime, 0}));
         TickSeconds(s, h, 1);
       },
       {},
       Shown{kAtTime, 0, true},
       Shown{kAtTime, 0, true}},
      {"cancelled while held: nothing acts, nothing shows",
       [](Schedules& s, RecordingHost& h) {
         h.otherUser = true;
         s.Press(kCountdown, 5);
         TickSeconds(s, h, 10);
         s.Cancel();
         h.otherUser = false;
         TickSeconds(s, h, 100);
       },
       {},
       std::nullopt,
       std::nullopt},
      {"a quiet trigger waits while the computer works",
       [](Schedules& s, RecordingHost& h) {
         h.rates = kBusy;
         s.StartTrigger(kQuiet20s);
         TickSeconds(s, h, 600);
       },
       {},
       std::nullopt,
       std::nullopt,
       true},
      {"quiet from the start: the warning when the amount has been measured",
       [](Schedules& s, RecordingHost& h) {
         h.rates = ActivityRates{.cpuPercent = 9.9, .bytesPerSecond = 102'000};
         s.StartTrigger(kQuiet20s);
         TickSeconds(s, h, 19);
         EXPECT_FALSE(h.warning.has_value());
         TickSeconds(s, h, 1);
       },
       {},
       Shown{kTrigger, 60},
       Shown{kTrigger, 60}},
      {"an average, not every sample: a second's burst does not restart the wait",
       [](Schedules& s, RecordingHost& h) {
         h.rates = ActivityRates{};
         s.StartTrigger(kQuiet20s);
         TickSeconds(s, h, 10);
         h.rates = ActivityRates{.cpuPercent = 100, .bytesPerSecond = 1'000'000};
         TickSeconds(s, h, 1);
         h.rates = ActivityRates{};
         TickSeconds(s, h, 9);
       },
       {},
       Shown{kTrigger, 60},
       Shown{kTrigger, 60}},
      {"after ten seconds at 50 %, the average over the last 20 s falls below 10 % at the 17th",
       [](Schedules& s, RecordingHost& h) {
         h.rates = kBusy;
         s.StartTrigger(kQuiet20s);
         TickSeconds(s, h, 10);
         h.rates = ActivityRates{};
         TickSeconds(s, h, 16);
         EXPECT_TRUE(h.waiting);
         TickSeconds(s, h, 1);
       },
       {},
       Shown{kTrigger, 60},
       Shown{kTrigger, 60}},
      {"a measure that is off is not judged",
       [](Schedules& s, RecordingHost& h) {
         h.rates = ActivityRates{.cpuPercent = 1, .bytesPerSecond = 1e9};
         TriggerWait cpuOnly = kQuiet20s;
         cpuOnly.floors.bytesPerSecond = 0;
         s.StartTrigger(cpuOnly);
         TickSeconds(s, h, 20);
       },
       {},
       Shown{kTrigger, 60},
       Shown{kTrigger, 60}},
      {"a stall restarts the wait from the first sample after it",
       [](Schedules& s, RecordingHost& h) {
         s.StartTrigger(kQuiet20s);
         TickSeconds(s, h, 15);
         h.ms += 2001;
         s.Tick(kTrigger);
         TickSeconds(s, h, 19);
       },
       {},
       std::nullopt,
       std::nullopt,
       true},
      {"and so do a sleep, however short, and a sample that could not be measured",
       [](Schedules& s, RecordingHost& h) {
         s.StartTrigger(kQuiet20s);
         TickSeconds(s, h, 15);
         s.Suspending();
         TickSeconds(s, h, 1);
         TickSeconds(s, h, 10);
         h.rates.reset();
         TickSeconds(s, h, 1);
         h.rates = ActivityRates{};
         TickSeconds(s, h, 19);
         EXPECT_TRUE(h.waiting);
         TickSeconds(s, h, 1);
       },
       {},
       Shown{kTrigger, 60},
       Shown{kTrigger, 60}},
      {"posted ticks at the same moment take no sample",
       [](Schedules& s, RecordingHost& h) {
         s.StartTrigger(kQuiet20s);
         TickSeconds(s, h, 10);
         h.rates = kBusy;
         for (int i = 0; i < 50; ++i) s.Tick(kTrigger);
         h.rates = ActivityRates{};
         TickSeconds(s, h, 10);
       },
       {},
       Shown{kTrigger, 60},
       Shown{kTrigger, 60}},
      {"work again while the warning is up takes it away and waits again",
       [](Schedules& s, RecordingHost& h) {
         s.StartTrigger(kQuiet20s);
         TickSeconds(s, h, 25);
         h.rates = kBusy;
         TickSeconds(s, h, 2);  // as much as ten seconds at the floor
         h.rates = ActivityRates{};
         TickSeconds(s, h, 19);
       },
       {},
       std::nullopt,
       std::nullopt,
       true},
      {"less work than that leaves the warning, and the action comes",
       [](Schedules& s, RecordingHost& h) {
         s.StartTrigger(kQuiet20s);
         TickSeconds(s, h, 25);
         h.rates = kBusy;
         TickSeconds(s, h, 1);
         h.rates = ActivityRates{};
         TickSeconds(s, h, 56);  // a minute and a second after the warning came
       },
       {kTrigger},
       std::nullopt,
       Shown{kTrigger, 0}},
      {"someone watching counts as input: an idle trigger waits",
       [](Schedules& s, RecordingHost& h) {
         h.watching = true;
         s.StartTrigger(kIdle20s);
         TickSeconds(s, h, 100);
         h.watching = false;
         TickSeconds(s, h, 19);
       },
       {},
       std::nullopt,
       std::nullopt,
       true},
      {"and takes its warning away",
       [](Schedules& s, RecordingHost& h) {
         s.StartTrigger(kIdle20s);
         TickSeconds(s, h, 25);
         h.watching = true;
         TickSeconds(s, h, 1);
       },
       {},
       std::nullopt,
       std::nullopt,
       true},
      {"a name's programs that started since wait in turn",
       [](Schedules& s, RecordingHost& h) {
         s.StartTrigger(kByName);
         h.newPrograms = 1;
         s.ProcessesEnded();
         TickSeconds(s, h, 100);
       },
       {},
       std::nullopt,
       std::nullopt,
       true},
      {"and when none runs, the warning comes",
       [](Schedules& s, RecordingHost& h) {
         s.StartTrigger(kByName);
         h.newPrograms = 1;
         s.ProcessesEnded();
         s.ProcessesEnded();
       },
       {},
       Shown{kTrigger, 60},
       Shown{kTrigger, 60}},
      {"a program of the name that starts while the warning is up takes it away",
       [](Schedules& s, RecordingHost& h) {
         s.StartTrigger(kByName);
         s.ProcessesEnded();
         TickSeconds(s, h, 30);
         h.newPrograms = 1;
         TickSeconds(s, h, 100);
       },
       {},
       std::nullopt,
       std::nullopt,
       true},
      {"a program given by id is not listed again",
       [](Schedules& s, RecordingHost& h) {
         s.StartTrigger(kProcessEnd);
         h.newPrograms = 1;
         s.ProcessesEnded();
         TickSeconds(s, h, 61);
       },
       {kTrigger},
       std::nullopt,
       Shown{kTrigger, 0}},
      {"a command's trigger replaces every running schedule and its warning",
       [](Schedules& s, RecordingHost& h) {
         s.Press(kCountdown, 30);
         s.Press(kAtTime, 3000);
         TickSeconds(s, h, 2);
         s.StartTrigger(kProcessEnd);
       },
       {},
       std::nullopt,
       std::nullopt,
       true},
  };
  for (const HostCase& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingHost host;
    Schedules schedules(host);
    c.history(schedules, host);
    EXPECT_EQ(host.requests, c.requests);
    EXPECT_EQ(host.warning, c.warning);
    EXPECT_EQ(host.line, c.line);
    EXPECT_EQ(host.waiting, c.waiting);
    // The warning speaks for a schedule that runs, and only while it is up.
    EXPECT_EQ(schedules.Warned().has_value(), host.warning.has_value());
    if (schedules.Warned()) {
      EXPECT_TRUE(schedules.Running(*schedules.Warned()));
    }
  }
}

// The notices before the last minute: which marks a history crosses, when, and what each
// notice shows; and what takes a notice away.
TEST(Schedules, NoticesComeAtTheMarksThatTheLineCrosses) {
  using Notice = RecordingHost::Notice;
  struct NoticeCase {
    const char* name;
    std::function<void(Schedules&, RecordingHost&)> history;
    std::vector<Notice> notices;
    bool noticeUp = false;  // at the end
  };
  const NoticeCase cases[] = {
      {"a 7-minute countdown: the 5-minute mark alone, none at the start",
       [](Schedules& s, RecordingHost& h) {
         s.Press(kCountdown, 420);
         TickSeconds(s, h, 130);
       },
       {{121'000, {kCountdown, 300}}},
       true},
      {"a countdown above all three marks gives all three, each once",
       [](Schedules& s, RecordingHost& h) {
         s.Press(kCountdown, 2000);
         TickSeconds(s, h, 1800);
       },
       {{201'000, {kCountdown, 1800}},
        {1'401'000, {kCountdown, 600}},
        {1'701'000, {kCountdown, 300}}},
       true},
      {"a countdown of exactly 5 minutes: the line's first number is the mark, so none",
       [](Schedules& s, RecordingHost& h) {
         s.Press(kCountdown, 300);
         TickSeconds(s, h, 100);
       },
       {},
       false},
      {"a look in the first second, before the line shows a number, crosses no mark",
       [](Schedules& s, RecordingHost& h) {
         s.Press(kCountdown, 600);
         h.ms += 400;
         s.Tick(kCountdown);
         TickSeconds(s, h, 100);
       },
       {},
       false},
      {"a countdown of 4 minutes gives none",
       [](Schedules& s, RecordingHost& h) {
         s.Press(kCountdown, 240);
         TickSeconds(s, h, 100);
       },
       {},
       false},
      {"an at-time schedule, by the wall clock",
       [](Schedules& s, RecordingHost& h) {
         s.Press(kAtTime, 700);
         TickSeconds(s, h, 110);
       },
       {{101'000, {kAtTime, 600}}},
       true},
      {"the clock set back above a mark: the mark gives its notice again",
       [](Schedules& s, RecordingHost& h) {
         s.Press(kAtTime, 700);
         TickSeconds(s, h, 110);
         h.wallStep = -300;
         s.ClockChanged();
         TickSeconds(s, h, 300);
       },
       {{101'000, {kAtTime, 600}}, {401'000, {kAtTime, 600}}},
       true},
      {"a stall across two marks gives one notice, at the first look after it",
       [](Schedules& s, RecordingHost& h) {
         s.Press(kCountdown, 2000);
         TickSeconds(s, h, 100);
         h.ms += 1'400'000;
         s.Tick(kCountdown);
         TickSeconds(s, h, 300);
       },
       {{1'500'000, {kCountdown, 501}}, {1'701'000, {kCountdown, 300}}},
       true},
      {"postponed from the notice: ten minutes later, and the marks again",
       [](Schedules& s, RecordingHost& h) {
         s.Press(kCountdown, 305);
         TickSeconds(s, h, 10);
         s.PostponeNoticed();
         EXPECT_FALSE(h.notice.has_value());
         TickSeconds(s, h, 600);
       },
       {{6000, {kCountdown, 300}}, {306'000, {kCountdown, 600}}, {606'000, {kCountdown, 300}}},
       true},
      {"the last warning takes the notice away, and no notice comes under it",
       [](Schedules& s, RecordingHost& h) {
         s.Press(kCountdown, 305);
         TickSeconds(s, h, 246);
         EXPECT_TRUE(h.warning.has_value());
       },
       {{6000, {kCountdown, 300}}},
       false},
      {"cancelled from the notice: stopped, and the notice gone",
       [](Schedules& s, RecordingHost& h) {
         s.Press(kCountdown, 305);
         TickSeconds(s, h, 10);
         s.CancelNoticed();
         EXPECT_FALSE(s.Running(kCountdown));
         TickSeconds(s, h, 400);
         EXPECT_TRUE(h.requests.empty());
       },
       {{6000, {kCountdown, 300}}},
       false},
      {"closed: gone, and not back for the same mark",
       [](Schedules& s, RecordingHost& h) {
         s.Press(kCountdown, 305);
         TickSeconds(s, h, 10);
         s.NoticeClosed();
         TickSeconds(s, h, 100);
       },
       {{6000, {kCountdown, 300}}},
       false},
      {"a trigger's last minute gives none",
       [](Schedules& s, RecordingHost& h) {
         s.StartTrigger(kProcessEnd);
         s.ProcessesEnded();
         TickSeconds(s, h, 30);
       },
       {},
       false},
  };
  for (const NoticeCase& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingHost host;
    Schedules schedules(host);
    c.history(schedules, host);
    EXPECT_EQ(host.notices, c.notices);
    EXPECT_EQ(host.notice.has_value(), c.noticeUp);
    EXPECT_EQ(schedules.Noticed().has_value(), c.noticeUp);
  }
}

}  // namespace
}  // namespace tamrivo
