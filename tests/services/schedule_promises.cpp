// The schedules' promises, checked on random histories of events against a small model written
// from the promises themselves (README, "What Tamrivo promises"):
//   P1 on time: with ticks on time and nothing else, the k-th tick shows T-k+1 and the (T+2)-th
//      requests the action;
//   P2 never early: never before the moment last shown (an at-time schedule follows its wall
//      clock when that is set forward);
//   P3 never unwarned: only after the warning has been on screen; after its due moment passed
//      unseen (a gap of more than 2 s between looks, a suspend, or no warning on screen), only
//      after the warning has been on screen for a minute or the schedule's length, counted
//      after the program could look again;
//   P4 once: at most one request per run, none after it stopped;
//   P5 postpone holds: 600 s later than it would have come, whatever follows;
//   P6 not late: at the first look at or after the moment P2 and P3 allow;
//   P7 one number: while the warning is up the line shows its number.
// And a schedule keeps the computer awake exactly while one runs.
//
// A longer run: scripts/promises (RC_PARAMS="max_success=N seed=S").
#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "services/schedules.h"

namespace tamrivo {
namespace {

constexpr int64_t kSecond = 1000;
constexpr int64_t kHour = 3600 * kSecond;
constexpr ScheduleMode kModes[] = {ScheduleMode::Countdown, ScheduleMode::AtTime};

int64_t FloorDiv(int64_t value, int64_t divisor) {
  const int64_t quotient = value / divisor;
  return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

std::size_t Index(ScheduleMode mode) { return static_cast<std::size_t>(mode); }

// The world around the schedules: the two clocks, which the history moves, and what the
// schedules show and ask for.
class World final : public ScheduleHost {
 public:
  struct Request {
    ScheduleMode mode;
    int64_t at;  // schedule clock, ms
  };

  int64_t scheduleMs = 10 * kHour;
  int64_t wallMs = 3'500'000'000'000;
  std::array<bool, 2> timers{};
  std::optional<int32_t> line;  // the number on the line; none while it shows a text
  ScheduleMode lineMode = ScheduleMode::Countdown;  // whose number it is
  int64_t lineWrittenAt = -1;                       // the step that wrote it
  std::optional<int32_t> warning;
  bool warningLoadable = true;
  bool warningLoaded = false;
  bool awake = false;
  std::vector<Request> requests;
  ScheduleMode lastStopped = ScheduleMode::Countdown;
  int64_t step = 0;

  Clocks Now() override { return {.schedule = scheduleMs, .wall = FloorDiv(wallMs, kSecond)}; }
  void SetTimerRunning(ScheduleMode mode, bool running) override {
    timers[Index(mode)] = running;
    if (!running) lastStopped = mode;
  }
  void ShowStarted() override {}
  void ShowStopped() override { line.reset(); }
  void ShowLine(ScheduleMode mode, int32_t seconds) override {
    line = seconds;
    lineMode = mode;
    lineWrittenAt = step;
  }
  bool ShowWarning(int32_t seconds) override {
    if (!warningLoaded && !warningLoadable) return false;
    warningLoaded = true;
    warning = seconds;
    return true;
  }
  void HideWarning() override { warning.reset(); }
  void KeepComputerAwake(bool keep) override { awake = keep; }
  void RequestAction() override { requests.push_back({lastStopped, scheduleMs}); }
};

enum class Kind : uint8_t {
  Seconds,      // `amount` seconds of ticks on time
  LateTick,     // no look for `amount` ms, then the ticks come merged
  PostedTicks,  // `amount` ticks posted to `mode`'s timer with the clocks standing still
  StillLook,    // a resume (`flag`) or a clock change message with nothing changed
  Sleep,        // `amount` ms asleep, with suspend and resume messages when `flag`
  WallStep,     // the wall clock set `amount` seconds apart, with its message when `flag`
  Press,        // the start and stop button on `mode`: a countdown of `amount` seconds, or
                // at-time aimed `amount` seconds from the wall clock's now
  Cancel,
  Postpone,
  AboutOpen,    // the warning's buttons are disabled until the next look
  WarningLoad,  // whether the warning can be loaded (`flag`) while it has never been
  Command,      // a command handed over by a later start: every schedule stopped, then, when
                // `flag`, a press that starts `mode` as Press does
  Exit,
};

struct Event {
  Kind kind;
  int64_t amount = 0;
  ScheduleMode mode = ScheduleMode::Countdown;
  bool flag = false;
};

// How RapidCheck prints an event of a failing history.
void showValue(const Event& e, std::ostream& os);
std::string Describe(const Event& e) {
  static const char* const kNames[] = {
      "Seconds", "LateTick", "PostedTicks", "StillLook",   "Sleep",   "WallStep", "Press",
      "Cancel",  "Postpone", "AboutOpen",   "WarningLoad", "Command", "Exit"};
  return std::string(kNames[static_cast<int>(e.kind)]) + "(" + std::to_string(e.amount) +
         (e.mode == ScheduleMode::AtTime ? ", at-time" : ", countdown") +
         (e.flag ? ", flag)" : ")");
}

void showValue(const Event& e, std::ostream& os) { os << Describe(e); }

}  // namespace
}  // namespace tamrivo

namespace rc {
template <>
struct Arbitrary<tamrivo::Event> {
  static Gen<tamrivo::Event> arbitrary() {
    using tamrivo::Event;
    using tamrivo::Kind;
    using tamrivo::ScheduleMode;
    const auto mode = gen::element(ScheduleMode::Countdown, ScheduleMode::AtTime);
    auto make = [](Kind kind, Gen<int64_t> amount, Gen<ScheduleMode> mode, Gen<bool> flag) {
      return gen::map(gen::tuple(amount, mode, flag), [kind](const auto& t) {
        return Event{kind, std::get<0>(t), std::get<1>(t), std::get<2>(t)};
      });
    };
    const auto none = gen::just<int64_t>(0);
    const auto countdown = gen::just(ScheduleMode::Countdown);
    const auto no = gen::just(false);
    return gen::weightedOneOf<Event>({
        {30, make(Kind::Seconds, gen::inRange<int64_t>(1, 90), countdown, no)},
        {4, make(Kind::LateTick,
                 gen::oneOf(gen::inRange<int64_t>(1001, 3001),
                            gen::inRange<int64_t>(3001, 3 * 3'600'000)),
                 countdown, no)},
        {3, make(Kind::PostedTicks, gen::inRange<int64_t>(1, 50), mode, no)},
        {3, make(Kind::StillLook, none, countdown, gen::arbitrary<bool>())},
        {4, make(Kind::Sleep,
                 gen::oneOf(gen::inRange<int64_t>(1, 3000),
                            gen::inRange<int64_t>(3000, 5 * 3'600'000)),
                 countdown, gen::arbitrary<bool>())},
        {4, make(Kind::WallStep,
                 gen::oneOf(gen::inRange<int64_t>(-7200, 7200), gen::inRange<int64_t>(-90, 90)),
                 countdown, gen::arbitrary<bool>())},
        {12, make(Kind::Press,
                  gen::oneOf(gen::inRange<int64_t>(-3, 120), gen::inRange<int64_t>(0, 1500),
                             gen::just<int64_t>(2147483647)),
                  mode, no)},
        {5, make(Kind::Cancel, none, countdown, no)},
        {6, make(Kind::Postpone, none, countdown, no)},
        {2, make(Kind::AboutOpen, none, countdown, no)},
        {2, make(Kind::WarningLoad, none, countdown, gen::arbitrary<bool>())},
        {3, make(Kind::Command,
                 gen::oneOf(gen::inRange<int64_t>(-3, 120), gen::inRange<int64_t>(0, 1500)), mode,
                 gen::arbitrary<bool>())},
        {1, make(Kind::Exit, none, countdown, no)},
    });
  }
};
}  // namespace rc

namespace tamrivo {
namespace {

// One running schedule as the promises describe it.
struct ModelRun {
  int64_t startedAt = 0;  // schedule clock, ms
  int64_t startStep = 0;
  bool wallAim = false;  // its due moment is on the wall clock (ms), else the schedule clock
  int64_t due = 0;
  int64_t length = 0;  // seconds, with postponements
  int64_t lookedAt = 0;
  bool suspended = false;
  bool overran = false;                  // its due moment passed unseen
  std::optional<int64_t> onScreenSince;  // its warning on screen since, counted after gaps
  std::optional<int64_t> shownAt;        // the last number shown for it, and when
  int32_t shown = 0;
  bool wallForwardSinceShown = false;
};

class Promises {
 public:
  void Run(const std::vector<Event>& history) {
    for (const Event& event : history) {
      RC_TAG(static_cast<int>(event.kind));
      if (exited_) break;
      Apply(event);
    }
  }

 private:
  int64_t Now() const { return world_.scheduleMs; }
  int64_t WarningMs(const ModelRun& run) const {
    return std::clamp<int64_t>(run.length, 1, kLongestWarningSeconds) * kSecond;
  }
  bool Reached(const ModelRun& run) const {
    return run.wallAim ? world_.wallMs >= run.due : Now() >= run.due;
  }

  void Pass(int64_t ms) {
    world_.scheduleMs += ms;
    world_.wallMs += ms;
  }

  void Apply(const Event& e) {
    switch (e.kind) {
      case Kind::Seconds:
        for (int64_t i = 0; i < e.amount && !exited_; ++i) {
          Pass(kSecond);
          TickRunningTimers();
        }
        break;
      case Kind::LateTick:
        Pass(e.amount);
        TickRunningTimers();
        break;
      case Kind::PostedTicks:
        // The window drops a tick of a stopped timer; a running one's look changes nothing.
        for (int64_t i = 0; i < e.amount; ++i) {
          if (world_.timers[Index(e.mode)]) Call([&] { schedules_.Tick(e.mode); });
        }
        break;
      case Kind::StillLook:
        Call([&] { e.flag ? schedules_.Resumed() : schedules_.ClockChanged(); });
        break;
      case Kind::Sleep:
        if (e.flag) {
          schedules_.Suspending();
          for (auto& run : runs_)
            if (run) run->suspended = true;
        }
        Pass(e.amount);
        if (e.flag) Call([&] { schedules_.Resumed(); });
        break;
      case Kind::WallStep:
        if (e.amount > 0) {
          for (auto& run : runs_)
            if (run) run->wallForwardSinceShown = true;
        }
        world_.wallMs += e.amount * kSecond;
        if (e.flag) Call([&] { schedules_.ClockChanged(); });
        break;
      case Kind::Press: Press(e); break;
      case Kind::Cancel:
        if (!ButtonsWork()) break;
        runs_[Index(*schedules_.Warned())].reset();
        Call([&] { schedules_.Cancel(); });
        break;
      case Kind::Postpone:
        if (!ButtonsWork()) break;
        PostponeModel(*runs_[Index(*schedules_.Warned())]);
        Call([&] { schedules_.PostponeWarned(); });
        break;
      case Kind::AboutOpen: aboutOpen_ = true; break;
      case Kind::WarningLoad: world_.warningLoadable = e.flag; break;
      case Kind::Command:
        runs_ = {};
        Call([&] { schedules_.StopEvery(); });
        if (e.flag) Press(e);
        break;
      case Kind::Exit:
        schedules_.StopAll();
        runs_ = {};
        exited_ = true;
        Promise("awake exactly while a schedule runs", !world_.awake);
        break;
    }
  }

  // The warning's buttons can be clicked while it is up and not disabled by AboutWindow.
  bool ButtonsWork() const { return world_.warning && !aboutOpen_ && schedules_.Warned(); }

  void TickRunningTimers() {
    for (ScheduleMode mode : kModes) {
      if (!exited_ && world_.timers[Index(mode)]) Call([&] { schedules_.Tick(mode); });
    }
  }

  void Press(const Event& e) {
    const Clocks now = world_.Now();
    std::optional<ModelRun>& run = runs_[Index(e.mode)];
    Schedule start;
    if (run) {
      run.reset();  // a press on a running mode stops it
    } else {
      ModelRun started{.startedAt = Now(), .startStep = world_.step + 1, .lookedAt = Now()};
      if (e.mode == ScheduleMode::Countdown) {
        const auto seconds = static_cast<int32_t>(std::max<int64_t>(e.amount - 3, INT32_MIN));
        start = StartCountdown(now, seconds);
        started.due = Now() + (int64_t{seconds} + 2) * kSecond;
        started.length = int64_t{seconds} + 2;
      } else {
        const int64_t moment = now.wall + e.amount;
        start = StartAtTime(now, moment);
        started.wallAim = true;
        started.due = (moment + 2) * kSecond;
        started.length = moment + 2 - now.wall;
      }
      run = started;
    }
    Call([&] { schedules_.Press(e.mode, start); });
  }

  // 600 s later than it would have come: the due moment, or the end of an overrun's wait,
  // which then stands on the schedule clock.
  void PostponeModel(ModelRun& run) {
    if (run.overran) {
      run.due = run.onScreenSince.value_or(Now()) + WarningMs(run) + kPostponeSeconds * kSecond;
      run.wallAim = false;
      run.overran = false;
    } else {
      run.due += kPostponeSeconds * kSecond;
    }
    run.length += kPostponeSeconds;
    run.shownAt.reset();
    run.onScreenSince.reset();  // the warning goes, and comes back when a minute is left
  }

  // One call into the schedules that looks at them, with the model's look beside it.
  template <typename Body>
  void Call(Body body) {
    ++world_.step;
    aboutOpen_ = false;  // every look enables the warning again
    // What the promises allow and demand of this look, from the state before it.
    struct Allowed {
      bool warned = false;   // its warning was on screen before this look
      bool due = false;      // its due moment, with its postponements, has come
      bool waitOver = true;  // an overrun schedule's warning has been on screen long enough
      bool mustAct = false;  // with looks on time, this look must request its action
    };
    std::array<Allowed, 2> allowed{};
    for (ScheduleMode mode : kModes) {
      std::optional<ModelRun>& run = runs_[Index(mode)];
      if (!run) continue;
      Allowed& a = allowed[Index(mode)];
      const bool blind = run->suspended || Now() - run->lookedAt > kLongestLookGap;
      run->lookedAt = Now();
      run->suspended = false;
      a.warned = run->onScreenSince.has_value();
      // An at-time schedule follows its wall clock back before its moment, too.
      if (run->overran && !Reached(*run)) run->overran = false;
      if (a.warned && blind) run->onScreenSince = Now();  // counted after it could look again
      a.due = Reached(*run);
      if (!run->overran && a.due && (blind || !a.warned)) run->overran = true;
      if (run->overran)
        a.waitOver = !blind && a.warned && Now() >= *run->onScreenSince + WarningMs(*run);
      a.mustAct = a.warned && a.due && a.waitOver;
    }
    const std::size_t before = world_.requests.size();
    body();

    std::array<bool, 2> acted{};
    for (std::size_t i = before; i < world_.requests.size(); ++i) {
      const World::Request& request = world_.requests[i];
      std::optional<ModelRun>& run = runs_[Index(request.mode)];
      const Allowed& a = allowed[Index(request.mode)];
      Promise("P4 once: only a running schedule acts, and once",
              run.has_value() && !acted[Index(request.mode)]);
      acted[Index(request.mode)] = true;
      Promise("P2 never early: not before the moment last shown",
              !run->shownAt || (run->wallAim && run->wallForwardSinceShown) ||
                  request.at >= *run->shownAt + run->shown * kSecond);
      Promise("P2 and P5 never early: not before its due moment, with every postponement", a.due);
      Promise("P3 never unwarned: its warning was on screen", a.warned);
      Promise("P3 never unwarned: after a due moment passed unseen, the warning's full time",
              a.waitOver);
      Promise("the action stops its schedule", !world_.timers[Index(request.mode)]);
      run.reset();
    }
    for (ScheduleMode mode : kModes) {
      Promise("P6 not late: the first look that may act does",
              acted[Index(mode)] || !allowed[Index(mode)].mustAct);
    }
    Observe();
  }

  static void Promise(const char* promise, bool holds) {
    if (!holds) RC_FAIL(promise);
  }

  // After each call: what is on screen now, as the promises count it.
  void Observe() {
    const std::optional<ScheduleMode> warned = schedules_.Warned();
    Promise("P3 never unwarned: a schedule counts as warned only with its warning on screen",
            warned.has_value() == world_.warning.has_value());
    for (ScheduleMode mode : kModes) {
      std::optional<ModelRun>& run = runs_[Index(mode)];
      Promise(
          "P4 once: a schedule runs, with its timer, until it acts or is stopped, and no longer",
          run.has_value() == schedules_.Running(mode) &&
              run.has_value() == world_.timers[Index(mode)]);
      if (!run) continue;
      if (warned == mode) {
        if (!run->onScreenSince) run->onScreenSince = Now();
        run->shownAt = Now();
        run->shown = *world_.warning;
        run->wallForwardSinceShown = false;
        // P7: a line that shows a running schedule's number shows the warning's.
        const std::optional<ModelRun>& lineRun = runs_[Index(world_.lineMode)];
        if (world_.line && lineRun && world_.lineWrittenAt >= lineRun->startStep) {
          Promise("P7 one number: the line and the warning",
                  world_.lineMode == mode && *world_.line == *world_.warning);
        }
      } else {
        run->onScreenSince.reset();
      }
    }
    Promise("awake exactly while a schedule runs",
            world_.awake == (runs_[0].has_value() || runs_[1].has_value()));
  }

  World world_;
  Schedules schedules_{world_};
  std::array<std::optional<ModelRun>, 2> runs_;
  bool aboutOpen_ = false;
  bool exited_ = false;
};

RC_GTEST_PROP(SchedulePromises, HoldInEveryHistoryOfEvents, (const std::vector<Event>& history)) {
  Promises().Run(history);
}

// P1 exactly: one schedule, ticks on time and nothing else.
RC_GTEST_PROP(SchedulePromises, OnTimeTicksShowTheTimingTable, ()) {
  const bool atTime = *rc::gen::arbitrary<bool>();
  const auto target = *rc::gen::inRange<int32_t>(0, 200);
  World world;
  Schedules schedules(world);
  const Clocks now = world.Now();
  const ScheduleMode mode = atTime ? ScheduleMode::AtTime : ScheduleMode::Countdown;
  schedules.Press(mode, atTime ? StartAtTime(now, now.wall + target) : StartCountdown(now, target));
  RC_ASSERT(!world.line.has_value());  // the press writes no line
  for (int32_t k = 1; k <= target + 1; ++k) {
    world.scheduleMs += kSecond;
    world.wallMs += kSecond;
    schedules.Tick(mode);
    RC_ASSERT(world.requests.empty());
    RC_ASSERT(world.line == std::optional<int32_t>(target - k + 1));
    RC_ASSERT(world.warning.has_value() == (target - k + 1 <= kLongestWarningSeconds));
    if (world.warning) RC_ASSERT(*world.warning == *world.line);
  }
  world.scheduleMs += kSecond;
  world.wallMs += kSecond;
  schedules.Tick(mode);
  RC_ASSERT(world.requests.size() == 1u);
  RC_ASSERT(!world.timers[Index(mode)]);
  RC_ASSERT(!world.warning.has_value());
  RC_ASSERT(world.line == std::optional<int32_t>(0));
}

}  // namespace
}  // namespace tamrivo
