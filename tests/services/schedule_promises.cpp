// The schedules' promises (README, "What Tamrivo promises"), checked on random histories of
// events against a model written from README alone. The model sees what a user could see: what
// the line and the warning show and when, whose warning it is, when the action is asked for,
// and the history's own events; it derives every moment from those events and README's
// numbers, in milliseconds, with constants of its own. The only way in is the program's own:
// Schedules driven through a host.
//   P1 on time: with ticks on time and nothing else, the k-th tick shows T-k+1 and the
//      (T+2)-th asks for the action;
//   P2 never early: never before the moment last shown, save an at-time schedule whose clock
//      was set forward since;
//   P3 never unwarned: only after its warning was on screen; after its moment passed unseen
//      (more than 2 s without a look, a sleep, or its warning not on screen), only once the
//      warning has been on screen for a minute (or the schedule's length), counted after the
//      program could look again;
//   P4 once: at most one request per run, none after it stopped;
//   P5 postpone holds: ten minutes later than it would have come, and never sooner than ten
//      minutes after the click;
//   P6 not late: the first look at which it may act does;
//   P7 one number: while the warning is up, a line that shows a number shows the warning's;
//   and the session rule: never an action while another user's session is active; while the
//      action waits for that, its warning stays up and says so; once that ends, only after
//      the warning has been on screen afresh for its full time.
// And the warning shows while a minute or less is left (or afresh after a missed moment), for
// the schedule with the fewest seconds; the numbers shown are the seconds left before the last
// one; the computer is kept awake exactly while a schedule runs.
//
// Triggers: a process trigger's event is the end of its programs, and of a name's programs also
// those that started since (a program of the name that starts while its warning is up takes the
// warning away); an idle trigger's is its amount without input, where someone plainly watching
// counts as input; a quiet trigger's is its amount measured without a gap (more than 2 s
// between samples, a sleep, or a sample that could not be measured), with every average over
// the last amount below its floor; work again while its warning is up (as much, since the
// warning came and within the last 10 s, as 10 s at a floor) takes the warning away.
//
// Two promises are also checked as bounds over what was seen, with no formula for the moment:
// P2 against every number the line and the warning showed for the schedule, and P3 against how
// long its warning was on screen without a break. A share of the history's steps aims within a
// second of a moment the model derives: a due moment, a postponement's floor, the end of a
// warning's wait, the end of a trigger's wait.
//
// A longer run: scripts/promises [HISTORIES [SEED]].
#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "services/schedules.h"

namespace tamrivo {
namespace {

// README's numbers, in milliseconds.
constexpr int64_t kOneSecond = 1000;
constexpr int64_t kActionAfterAmount = 2 * kOneSecond;  // P1: the line shows 0 a second after
                                                        // the amount, the action a second later
constexpr int64_t kMinute = 60 * kOneSecond;            // the warning's time, P3
constexpr int64_t kTenMinutes = 10 * kMinute;           // 推迟10分钟, P5
constexpr int64_t kStall = 2 * kOneSecond;              // held up for more than this, P3
constexpr int32_t kWarningShowsFrom = 60;               // seconds shown when the warning comes

constexpr int64_t kTriggerWarning = kMinute;         // a trigger's warning, from its event
constexpr int64_t kWorkAgainSpan = 10 * kOneSecond;  // work again under a quiet warning
constexpr int64_t kLongestPass = 700 * kOneSecond;   // how far ToEdge goes to reach a moment
constexpr int32_t kNoticeMarksSeconds[] = {1800, 600, 300};  // 30, 10 and 5 minutes
// A quiet trigger's floors, at no number that a sum of whole rates over whole milliseconds can
// reach: the model's arithmetic and the program's then agree on which side of it an average lies.
const double kCpuFloor = std::sqrt(110.0);           // about 10.5 %
const double kBytesFloor = 40'000 * std::sqrt(6.5);  // about 102 000 bytes a second
constexpr int64_t kBytesStep = 40'000;               // Activity: bytes a second per 25
constexpr ScheduleMode kModes[] = {ScheduleMode::Countdown, ScheduleMode::AtTime,
                                   ScheduleMode::Trigger};
std::size_t Slot(ScheduleMode mode) {
  return mode == ScheduleMode::Countdown ? 0 : mode == ScheduleMode::AtTime ? 1 : 2;
}
const char* Name(ScheduleMode mode) {
  return mode == ScheduleMode::Countdown ? "countdown"
         : mode == ScheduleMode::AtTime  ? "at-time"
                                         : "trigger";
}

// A promise that did not hold.
struct Broken {
  std::string promise;
};
void Promise(const char* promise, bool holds) {
  if (!holds) throw Broken{promise};
}

// The world around the schedules: the two clocks, which the history moves, and everything the
// schedules show and ask for.
class World final : public ScheduleHost {
 public:
  struct Shown {
    ScheduleMode mode;
    int32_t seconds;
    bool held = false;  // says why the action waits instead of the number
  };

  int64_t scheduleMs = 36'000'000;
  int64_t wallMs = 3'500'000'000'000;  // ms since 1899-12-30 00:00
  int64_t lastInputMs = 0;             // schedule clock
  bool otherUserActive = false;        // another user's session is active
  bool watching = false;               // someone plainly watches the screen
  ActivityRates rates;                 // what a quiet trigger's samples measure
  bool unmeasured = false;             // the next sample cannot be measured
  int newPrograms = 0;                 // programs of the trigger's name not yet listed
  std::array<bool, 3> timers{};
  std::optional<Shown> line;  // a number on the line; none while it shows a text
  bool lineSaysWaiting = false;
  std::optional<Shown> warning;
  bool warningLoadable = true;
  bool warningLoaded = false;
  bool awake = false;
  // What the current call showed and asked for, in order.
  std::vector<Shown> linesWritten;
  std::vector<Shown> warningsShown;
  std::optional<Shown> notice;
  std::vector<Shown> noticesShown;
  std::vector<ScheduleMode> requests;

  Clocks Now() override {
    const int64_t wallSeconds = wallMs >= 0 ? wallMs / kOneSecond : -((-wallMs + 999) / 1000);
    return {.schedule = scheduleMs, .wall = wallSeconds};
  }
  void SetTimerRunning(ScheduleMode mode, bool running) override { timers[Slot(mode)] = running; }
  void ShowStarted() override {}
  void ShowStopped() override {
    line.reset();
    lineSaysWaiting = false;
  }
  void ShowLine(ScheduleMode mode, int32_t seconds, bool held) override {
    line = Shown{mode, seconds, held};
    lineSaysWaiting = false;
    linesWritten.push_back(*line);
  }
  void ShowWaiting() override {
    line.reset();
    lineSaysWaiting = true;
  }
  int64_t SinceInput() override { return scheduleMs - lastInputMs; }
  bool SomeoneWatching() override { return watching; }
  std::optional<ActivityRates> Measure() override {
    if (std::exchange(unmeasured, false)) return std::nullopt;
    return rates;
  }
  bool ProgramsAgain() override { return std::exchange(newPrograms, 0) > 0; }
  bool ActionHeld(ScheduleMode) override { return otherUserActive; }
  void TriggerGone() override {}
  bool ShowWarning(ScheduleMode mode, int32_t seconds, bool held) override {
    if (!warningLoaded && !warningLoadable) return false;
    warningLoaded = true;
    warning = Shown{mode, seconds, held};
    warningsShown.push_back(*warning);
    return true;
  }
  void HideWarning() override { warning.reset(); }
  bool ShowNotice(ScheduleMode mode, int32_t seconds) override {
    notice = Shown{mode, seconds};
    noticesShown.push_back(*notice);
    return true;
  }
  void HideNotice() override { notice.reset(); }
  void KeepComputerAwake(bool keep) override { awake = keep; }
  void RequestAction(ScheduleMode mode) override { requests.push_back(mode); }
};

enum class Kind : uint8_t {
  Seconds,        // `amount` seconds of ticks on time
  LateTick,       // no look for `amount` ms, then the ticks come
  PostedTicks,    // `amount` ticks posted to `mode`'s timer with the clocks standing still
  StillLook,      // a resume (`flag`) or a clock change message with nothing changed
  Sleep,          // `amount` ms asleep, with suspend and resume messages when `flag`; without
                  // them the program is held up as long
  WallStep,       // the wall clock set `amount` seconds apart, with its message when `flag`
  Press,          // the start and stop button on `mode`: a countdown of `amount` seconds, or
                  // at-time aimed `amount` seconds from the wall clock's now
  Cancel,         // 取消定时 on the warning
  Postpone,       // 推迟10分钟 on the warning
  AboutOpen,      // the warning's buttons are disabled until the next look
  WarningLoad,    // whether the warning can be loaded (`flag`) while it has never been
  Command,        // a command handed over by a later start: every schedule stopped, then, when
                  // `flag`, a press that starts `mode` as Press does
  Trigger,        // a command's trigger: on `amount` seconds without input when `flag`, else on
                  // the end of programs, given by name when `mode` is at-time
  QuietTrigger,   // a command's quiet trigger of `amount` seconds, on a program given by name
                  // when `flag`, else on the computer
  ProcessEnd,     // every program a process trigger watches has ended
  ProgramStarts,  // a program of the trigger's name starts
  Activity,       // from now on, samples measure `amount` % of CPU and 40 000 bytes a second
                  // for each 25 beyond that
  Unmeasured,     // the next sample cannot be measured
  Watching,       // someone plainly watches the screen (`flag`), or no longer
  ToEdge,         // ticks on time to within a second of a moment the model derives (which one
                  // and where within the second: `amount`)
  NoticeClick,    // 推迟10分钟 (`flag`) or 取消定时 on the notice
  NoticeClose,    // the notice closed, or its time on screen over
  Input,          // a key or the mouse touched
  OtherUser,      // another user's session becomes active (`flag`) or no longer is
  Exit,
};

struct Event {
  Kind kind;
  int64_t amount = 0;
  ScheduleMode mode = ScheduleMode::Countdown;
  bool flag = false;
};

std::string Describe(const Event& e) {
  static const char* const kNames[] = {
      "Seconds",       "LateTick",    "PostedTicks", "StillLook",    "Sleep",
      "WallStep",      "Press",       "Cancel",      "Postpone",     "AboutOpen",
      "WarningLoad",   "Command",     "Trigger",     "QuietTrigger", "ProcessEnd",
      "ProgramStarts", "Activity",    "Unmeasured",  "Watching",     "ToEdge",
      "NoticeClick",   "NoticeClose", "Input",       "OtherUser",    "Exit"};
  return std::string(kNames[static_cast<int>(e.kind)]) + "(" + std::to_string(e.amount) + ", " +
         Name(e.mode) + (e.flag ? ", flag)" : ")");
}

// How RapidCheck prints an event of a failing history.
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
    const auto anyTimer =
        gen::element(ScheduleMode::Countdown, ScheduleMode::AtTime, ScheduleMode::Trigger);
    auto make = [](Kind kind, Gen<int64_t> amount, Gen<ScheduleMode> mode, Gen<bool> flag) {
      return gen::map(gen::tuple(amount, mode, flag), [kind](const auto& t) {
        return Event{kind, std::get<0>(t), std::get<1>(t), std::get<2>(t)};
      });
    };
    const auto none = gen::just<int64_t>(0);
    const auto countdown = gen::just(ScheduleMode::Countdown);
    const auto no = gen::just(false);
    // Gaps around the two seconds that make a stall, and longer ones.
    const auto gap =
        gen::oneOf(gen::element<int64_t>(1999, 2000, 2001, 3000), gen::inRange<int64_t>(1001, 3001),
                   gen::inRange<int64_t>(3001, 3 * 3'600'000));
    const auto amount = gen::oneOf(gen::inRange<int64_t>(-3, 120), gen::inRange<int64_t>(0, 1500));
    return gen::weightedOneOf<Event>({
        {30, make(Kind::Seconds, gen::inRange<int64_t>(1, 90), countdown, no)},
        {4, make(Kind::LateTick, gap, countdown, no)},
        {3, make(Kind::PostedTicks, gen::inRange<int64_t>(1, 50), anyTimer, no)},
        {3, make(Kind::StillLook, none, countdown, gen::arbitrary<bool>())},
        {5, make(Kind::Sleep, gen::oneOf(gen::inRange<int64_t>(1, 3000), gap), countdown,
                 gen::arbitrary<bool>())},
        {4, make(Kind::WallStep,
                 gen::oneOf(gen::inRange<int64_t>(-7200, 7200), gen::inRange<int64_t>(-90, 90),
                            gen::inRange<int64_t>(550, 700)),
                 countdown, gen::arbitrary<bool>())},
        {12, make(Kind::Press, gen::oneOf(amount, gen::just<int64_t>(2147483647)), mode, no)},
        {5, make(Kind::Cancel, none, countdown, no)},
        {6, make(Kind::Postpone, none, countdown, no)},
        {2, make(Kind::AboutOpen, none, countdown, no)},
        {2, make(Kind::WarningLoad, none, countdown, gen::arbitrary<bool>())},
        {3, make(Kind::Command, amount, mode, gen::arbitrary<bool>())},
        {3, make(Kind::Trigger, gen::inRange<int64_t>(1, 120), mode, gen::arbitrary<bool>())},
        {3, make(Kind::QuietTrigger, gen::inRange<int64_t>(1, 120), countdown,
                 gen::arbitrary<bool>())},
        {3, make(Kind::ProcessEnd, none, countdown, no)},
        {2, make(Kind::ProgramStarts, none, countdown, no)},
        {5, make(Kind::Activity,
                 gen::oneOf(gen::inRange<int64_t>(0, 100), gen::element<int64_t>(0, 9, 10, 11)),
                 countdown, no)},
        {1, make(Kind::Unmeasured, none, countdown, no)},
        {2, make(Kind::Watching, none, countdown, gen::arbitrary<bool>())},
        {8, make(Kind::ToEdge, gen::inRange<int64_t>(0, 1'000'000), countdown, no)},
        {3, make(Kind::NoticeClick, none, countdown, gen::arbitrary<bool>())},
        {1, make(Kind::NoticeClose, none, countdown, no)},
        {4, make(Kind::Input, none, countdown, no)},
        {4, make(Kind::OtherUser, none, countdown, gen::arbitrary<bool>())},
        {1, make(Kind::Exit, none, countdown, no)},
    });
  }
};
}  // namespace rc

namespace tamrivo {
namespace {

// One running schedule as README describes it.
struct Run {
  int64_t pressedAt = 0;     // schedule clock
  bool onWallClock = false;  // an at-time moment, which follows the computer's clock
  int64_t momentMs = 0;      // when the action is due: the wall clock's ms, or the schedule clock's
  int64_t lengthMs = 0;  // from the press to the action as first set, ten minutes a postponement
  std::optional<int64_t> tenMinutesAfterClick;  // schedule clock
  int64_t lastLook = 0;                         // schedule clock
  bool slept = false;                           // a suspend since the last look
  bool missed = false;  // its moment passed unseen: it waits for its warning's full time
  std::optional<int64_t> onScreenSince;  // its warning, counted after the program could look
  std::optional<int64_t> shownMoment;    // the moment the line or the warning last showed
  bool clockForwardSinceShown = false;
  bool fromItsEvent = false;           // a trigger's: its line shows a number from its event on
  bool held = false;                   // it could act, but another user's session is active
  std::optional<int64_t> holdEndedAt;  // the look that found the last hold over
  // Seen: the latest moment that a number shown for it promised, and since when its warning
  // has been on screen without a break while the program could look.
  std::optional<int64_t> latestPromised;
  std::optional<int64_t> unbrokenSince;
  int32_t firstWarned = 0;            // the number the warning showed as it came
  std::optional<int32_t> noticeSeen;  // what its line showed at the last look, for the marks
  bool clockStepSinceUnbroken = false;
  // This look:
  bool mayAct = false;
  int32_t shows = 0;
  bool warrants = false;
};

class Promises {
 public:
  void Run(const std::vector<Event>& history) {
    for (const Event& event : history) {
      if (exited_) break;
      Apply(event);
    }
  }

 private:
  int64_t Now() const { return world_.scheduleMs; }

  void Pass(int64_t ms) {
    world_.scheduleMs += ms;
    world_.wallMs += ms;
  }

  // How long the warning must have been on screen for a schedule whose moment passed unseen: a
  // minute, or the schedule's length when that is shorter, and never less than a second.
  static int64_t FullWarning(const tamrivo::Run& run) {
    return std::max(kOneSecond, std::min(kMinute, run.lengthMs));
  }

  bool MomentCome(const tamrivo::Run& run) const {
    if (run.tenMinutesAfterClick && Now() < *run.tenMinutesAfterClick) return false;
    return run.onWallClock ? world_.wallMs >= run.momentMs : Now() >= run.momentMs;
  }

  int64_t MsLeft(const tamrivo::Run& run) const {
    if (run.held) return 0;
    if (run.missed) return run.onScreenSince.value_or(Now()) + FullWarning(run) - Now();
    int64_t left = run.onWallClock ? run.momentMs - world_.wallMs : run.momentMs - Now();
    if (run.tenMinutesAfterClick) left = std::max(left, *run.tenMinutesAfterClick - Now());
    return left;
  }

  // What the line and the warning show: the whole seconds left before the last one, 0 during
  // the last second (and after it), and no more than the longest countdown.
  static int32_t Shows(int64_t msLeft) {
    constexpr int64_t kLongestCountdown = 2147483647;
    return msLeft > 0 ? static_cast<int32_t>(std::min((msLeft - 1) / kOneSecond, kLongestCountdown))
                      : 0;
  }

  // A look at one schedule: whether the program could look since the last one, whether its
  // moment passed unseen, and whether it may act now.
  void LookAt(tamrivo::Run& run) {
    const bool couldNotLook = run.slept || Now() - run.lastLook > kStall;
    run.lastLook = Now();
    run.slept = false;
    const bool warned = run.onScreenSince.has_value();
    if (couldNotLook && warned) run.onScreenSince = Now();
    const bool come = MomentCome(run);
    if (!come) {  // an at-time clock set back before its moment
      // A warning owed afresh after a hold is owed all the same: whoever was at the computer
      // may still be there.
      if (!run.holdEndedAt) run.missed = false;
      run.held = false;
    }
    if (come && !run.missed && (couldNotLook || !warned)) run.missed = true;
    if (run.held && !world_.otherUserActive) {
      // Whoever was at the computer may have just left: as after a moment passed unseen, the
      // warning must be on screen afresh for its full time.
      run.held = false;
      run.missed = true;
      if (warned) run.onScreenSince = Now();
      run.holdEndedAt = Now();
    }
    run.mayAct =
        warned &&
        (run.missed ? !couldNotLook && Now() >= *run.onScreenSince + FullWarning(run) : come);
    if (run.mayAct && world_.otherUserActive) {
      run.mayAct = false;
      run.held = true;
    }
  }

  void Apply(const Event& e) {
    switch (e.kind) {
      case Kind::Seconds:
        for (int64_t i = 0; i < e.amount && !exited_; ++i) {
          Pass(kOneSecond);
          TickRunningTimers();
        }
        break;
      case Kind::LateTick:
        Pass(e.amount);
        TickRunningTimers();
        break;
      case Kind::PostedTicks:
        // The window drops a tick of a stopped timer.
        for (int64_t i = 0; i < e.amount; ++i) {
          if (world_.timers[Slot(e.mode)])
            Look(
                kShowsLines, [] {}, [&] { schedules_.Tick(e.mode); });
        }
        break;
      case Kind::StillLook:
        Look(
            kShowsLines, [] {}, [&] { e.flag ? schedules_.Resumed() : schedules_.ClockChanged(); });
        break;
      case Kind::Sleep:
        if (e.flag) {
          schedules_.Suspending();
          for (auto& run : runs_)
            if (run) run->slept = true;
          if (trigger_) trigger_->slept = true;
          Observe(false);
        }
        Pass(e.amount);
        if (e.flag)
          Look(
              kShowsLines, [] {}, [&] { schedules_.Resumed(); });
        break;
      case Kind::WallStep:
        world_.wallMs += e.amount * kOneSecond;
        if (e.amount > 0) {
          for (auto& run : runs_)
            if (run) run->clockForwardSinceShown = true;
        }
        // An at-time schedule follows the clock: what it showed before promises nothing now.
        for (auto& run : runs_) {
          if (!run || !run->onWallClock) continue;
          run->latestPromised.reset();
          run->clockStepSinceUnbroken = true;
        }
        if (e.flag)
          Look(
              kShowsLines, [] {}, [&] { schedules_.ClockChanged(); });
        break;
      case Kind::Press: Press(e.mode, e.amount); break;
      case Kind::Cancel: {
        if (!ButtonsWork()) break;
        const ScheduleMode whose = world_.warning->mode;
        Look(
            !kShowsLines,
            [&] {
              runs_[Slot(whose)].reset();
              if (whose == ScheduleMode::Trigger) trigger_.reset();
            },
            [&] { schedules_.Cancel(); }, kClicked);
        break;
      }
      case Kind::Postpone: {
        if (!ButtonsWork()) break;
        const ScheduleMode whose = world_.warning->mode;
        Look(
            !kShowsLines, [&] { Postponed(*runs_[Slot(whose)]); },
            [&] { schedules_.PostponeWarned(); }, kClicked);
        break;
      }
      case Kind::AboutOpen: aboutOpen_ = true; break;
      case Kind::WarningLoad: world_.warningLoadable = e.flag; break;
      case Kind::Command:
        schedules_.StopEvery();
        runs_ = {};
        trigger_.reset();
        Observe(false);
        if (e.flag) Press(e.mode, e.amount);
        break;
      case Kind::Trigger:
      case Kind::QuietTrigger: {
        const bool quiet = e.kind == Kind::QuietTrigger;
        const bool idle = !quiet && e.flag;
        const bool byName = quiet ? e.flag : !idle && e.mode == ScheduleMode::AtTime;
        TriggerWait wait{.event = idle    ? TriggerWait::Event::Idle
                                  : quiet ? TriggerWait::Event::Quiet
                                          : TriggerWait::Event::ProcessEnd,
                         .byName = byName};
        if (idle || quiet) wait.idleFor = e.amount * kOneSecond;
        if (quiet) wait.floors = {.cpuPercent = kCpuFloor, .bytesPerSecond = kBytesFloor};
        Look(
            !kShowsLines,
            [&] {
              runs_ = {};  // a command replaces every running schedule
              trigger_ = TriggerModel{.idle = idle,
                                      .quiet = quiet,
                                      .byName = byName,
                                      .idleMs = e.amount * kOneSecond,
                                      .since = Now(),
                                      .sampledAt = Now()};
            },
            [&] { schedules_.StartTrigger(wait); }, kClicked);
        break;
      }
      case Kind::ProcessEnd:
        if (trigger_ && trigger_->waiting && trigger_->byName && !trigger_->idle) {
          // The name is listed again: the programs that started since are waited for.
          const bool again = std::exchange(programsStarted_, 0) > 0;
          if (trigger_->quiet || again) {
            schedules_.ProcessesEnded();
            Observe(false);
            break;
          }
        }
        if (!trigger_ || trigger_->idle || trigger_->quiet || !trigger_->waiting) {
          schedules_.ProcessesEnded();  // nothing waits for it: nothing changes
          Observe(false);
          break;
        }
        Look(
            kShowsLines, [&] { EventCame(); }, [&] { schedules_.ProcessesEnded(); });
        break;
      case Kind::ProgramStarts:
        ++world_.newPrograms;
        ++programsStarted_;
        break;
      case Kind::Activity:
        world_.rates = {.cpuPercent = static_cast<double>(e.amount % 25),
                        .bytesPerSecond = static_cast<double>(e.amount / 25 * kBytesStep)};
        break;
      case Kind::Unmeasured:
        world_.unmeasured = true;
        unmeasured_ = true;
        break;
      case Kind::Watching: world_.watching = e.flag; break;
      case Kind::ToEdge: ToEdge(e.amount); break;
      case Kind::NoticeClick: {
        if (!world_.notice) break;
        const ScheduleMode whose = world_.notice->mode;
        Promise("a notice speaks for a schedule that runs", runs_[Slot(whose)].has_value());
        if (e.flag) {
          Look(
              !kShowsLines, [&] { Postponed(*runs_[Slot(whose)]); },
              [&] { schedules_.PostponeNoticed(); }, kClicked);
        } else {
          Look(
              !kShowsLines,
              [&] {
                runs_[Slot(whose)].reset();
                if (whose == ScheduleMode::Trigger) trigger_.reset();
              },
              [&] { schedules_.CancelNoticed(); }, kClicked);
        }
        break;
      }
      case Kind::NoticeClose:
        schedules_.NoticeClosed();
        Promise("a closed notice is gone", !world_.notice);
        Observe(false);
        break;
      case Kind::Input:
        world_.lastInputMs = Now();
        lastInput_ = Now();
        break;
      case Kind::OtherUser: world_.otherUserActive = e.flag; break;
      case Kind::Exit:
        schedules_.StopAll();
        runs_ = {};
        trigger_.reset();
        exited_ = true;
        Promise("awake exactly while a schedule runs", !world_.awake);
        break;
    }
  }

  // The warning's buttons can be clicked while it is up and not disabled by AboutWindow.
  bool ButtonsWork() const {
    if (!world_.warning || aboutOpen_) return false;
    Promise("P4 once: the warning speaks for a schedule that runs",
            runs_[Slot(world_.warning->mode)].has_value());
    return true;
  }

  void TickRunningTimers() {
    for (ScheduleMode mode : kModes) {
      if (!exited_ && world_.timers[Slot(mode)]) {
        Look(
            kShowsLines, [] {}, [&] { schedules_.Tick(mode); });
      }
    }
  }

  void Press(ScheduleMode mode, int64_t amount) {
    const auto seconds = static_cast<int32_t>(amount);
    Look(
        !kShowsLines,
        [&] {
          if (trigger_) {  // any press stops a trigger
            trigger_.reset();
            runs_[Slot(ScheduleMode::Trigger)].reset();
            return;
          }
          std::optional<tamrivo::Run>& run = runs_[Slot(mode)];
          if (run) {
            run.reset();  // a press on a running mode stops it
            return;
          }
          // P1: the line shows the amount a second after the press and 0 a second before the
          // action. An at-time schedule's amount counts from the clock's whole second.
          // The marks count from the line's first number, the amount: a mark at or above it
          // is not passed after the start.
          tamrivo::Run started{.pressedAt = Now(),
                               .lengthMs = seconds * kOneSecond + kActionAfterAmount,
                               .lastLook = Now(),
                               .noticeSeen = static_cast<int32_t>(seconds)};
          if (mode == ScheduleMode::Countdown) {
            started.momentMs = Now() + started.lengthMs;
          } else {
            started.onWallClock = true;
            started.momentMs = world_.Now().wall * kOneSecond + started.lengthMs;
          }
          LookAt(started);
          run = started;
        },
        [&] { schedules_.Press(mode, seconds); }, kClicked);
  }

  // A trigger's event has come: its warning shows at once with 60 seconds, the line counts down
  // with it, and the action comes a second after both show 0, as P1's.
  void EventCame() {
    trigger_->waiting = false;
    tamrivo::Run fired{.pressedAt = Now(),
                       .lengthMs = kTriggerWarning + kOneSecond,
                       .lastLook = Now(),
                       .fromItsEvent = true};
    fired.momentMs = Now() + fired.lengthMs;
    LookAt(fired);
    runs_[Slot(ScheduleMode::Trigger)] = fired;
  }

  // A trigger at a look. While its warning is up, a program of its name that started since
  // takes the warning away. An idle trigger's event comes once no input has come for its amount
  // since the later of the command and the last input, someone watching counting as input now;
  // input while its warning is up means someone came back: the warning goes and the wait
  // starts again from that input. A quiet trigger samples, and its event comes once its amount
  // has been measured and every average over it is below its floor.
  void LookAtTrigger() {
    if (!trigger_) return;
    std::optional<tamrivo::Run>& run = runs_[Slot(ScheduleMode::Trigger)];
    const bool warningUp = !trigger_->waiting && run && run->onScreenSince;
    if (warningUp && trigger_->byName && programsStarted_ > 0) {
      programsStarted_ = 0;
      WaitAgain(Now());
    }
    if (trigger_->idle) {
      const int64_t lastInput = world_.watching ? Now() : lastInput_;
      if (!trigger_->waiting && run && run->onScreenSince && lastInput > *run->onScreenSince) {
        WaitAgain(lastInput);
      }
      if (trigger_->waiting) {
        trigger_->since = std::max(trigger_->since, lastInput);
        if (Now() - trigger_->since >= trigger_->idleMs) EventCame();
      }
    }
    if (trigger_->quiet) {
      SampleQuiet();
      if (trigger_->waiting) {
        if (Now() - trigger_->since >= trigger_->idleMs &&
            QuietOver(Now() - trigger_->idleMs, trigger_->idleMs)) {
          EventCame();
        }
      } else if (run && run->onScreenSince &&
                 !QuietOver(std::max(*run->onScreenSince, Now() - kWorkAgainSpan),
                            kWorkAgainSpan)) {
        WaitAgain(Now());
      }
    }
  }

  void WaitAgain(int64_t since) {
    runs_[Slot(ScheduleMode::Trigger)].reset();
    trigger_->waiting = true;
    trigger_->since = since;
    trigger_->samples.clear();
  }

  // One sample from the last to now, unless nothing was measured since: a gap (more than 2 s, or
  // a sleep) or a sample that could not be measured, after which a waiting trigger counts anew.
  void SampleQuiet() {
    TriggerModel& t = *trigger_;
    if (Now() <= t.sampledAt) return;
    const bool measured = !std::exchange(unmeasured_, false);
    if (t.slept || Now() - t.sampledAt > kStall || !measured) {
      t.samples.clear();
      if (t.waiting) t.since = Now();
    } else {
      t.samples.push_back({t.sampledAt, Now(), world_.rates});
    }
    t.sampledAt = Now();
    t.slept = false;
  }

  // Whether what was measured from `from` to now, over `span` ms when quiet for the amount
  // (the time measured) or within the work-again span (ten seconds), is below every floor.
  bool QuietOver(int64_t from, int64_t span) const {
    const auto& samples = trigger_->samples;
    double cpu = 0, bytes = 0;  // rate times ms
    int64_t measured = 0;
    for (const TriggerModel::Sample& sample : samples) {
      const int64_t overlap = sample.to - std::max(sample.from, from);
      if (overlap <= 0) continue;
      cpu += sample.rates.cpuPercent * static_cast<double>(overlap);
      bytes += sample.rates.bytesPerSecond * static_cast<double>(overlap);
      measured += overlap;
    }
    const double over = span == kWorkAgainSpan
                            ? static_cast<double>(span)
                            : static_cast<double>(std::max<int64_t>(measured, 1));
    return cpu / over < kCpuFloor && bytes / over < kBytesFloor;
  }

  // ToEdge: on time to within a second of a moment ahead: a due moment, a postponement's floor,
  // the end of a warning's wait or the start of its minute, the end of a trigger's wait.
  void ToEdge(int64_t choice) {
    std::vector<int64_t> moments;
    for (const auto& run : runs_) {
      if (!run || run->held) continue;
      const int64_t due = run->onWallClock ? Now() + run->momentMs - world_.wallMs : run->momentMs;
      moments.push_back(due);
      moments.push_back(due - kTriggerWarning - kOneSecond);
      if (run->tenMinutesAfterClick) moments.push_back(*run->tenMinutesAfterClick);
      if (run->missed && run->onScreenSince)
        moments.push_back(*run->onScreenSince + FullWarning(*run));
    }
    if (trigger_ && trigger_->waiting && (trigger_->idle || trigger_->quiet)) {
      moments.push_back(trigger_->since + trigger_->idleMs);
    }
    std::erase_if(moments, [&](int64_t at) { return at <= Now() || at > Now() + kLongestPass; });
    if (moments.empty()) return;
    const auto count = static_cast<int64_t>(moments.size());
    const int64_t target = moments[static_cast<std::size_t>(choice % count)] +
                           (choice / count) % (2 * kOneSecond + 1) - kOneSecond;
    while (target - Now() > kOneSecond && !exited_) {
      Pass(kOneSecond);
      TickRunningTimers();
    }
    if (target > Now() && !exited_) {
      Pass(target - Now());
      TickRunningTimers();
    }
  }

  // Ten minutes later than it would have come, and never sooner than ten minutes from now.
  void Postponed(tamrivo::Run& run) {
    if (run.held) {
      // It waited for no moment, only for the other user: ten minutes from the click.
      run.momentMs = Now() + kTenMinutes;
      run.onWallClock = false;
      run.held = false;
      run.missed = false;
    } else if (run.missed) {
      // It was waiting for its warning's full time: ten minutes after that wait's end (from
      // now, when a notice's click comes before the warning was up).
      run.momentMs = run.onScreenSince.value_or(Now()) + FullWarning(run) + kTenMinutes;
      run.onWallClock = false;
      run.missed = false;
    } else {
      run.momentMs += kTenMinutes;
    }
    run.lengthMs += kTenMinutes;
    run.tenMinutesAfterClick = Now() + kTenMinutes;
    run.holdEndedAt.reset();
    run.onScreenSince.reset();
    run.mayAct = false;
  }

  // One call that looks at the schedules. Ticks, resumes and clock changes show lines; other
  // looks change a line only while it shows a number. `before` is what the event changes in the
  // model once it has looked (a press, a stop, a postponement); `body` is the call.
  static constexpr bool kShowsLines = true;
  static constexpr bool kClicked = true;
  // A click on the warning acts on the schedule it speaks for before the program notices any
  // input since its last look: `clicked`. So do a press and a command, which stop a trigger
  // before any look at it.
  template <typename Before, typename Body>
  void Look(bool showsLines, Before before, Body body, bool clicked = false) {
    aboutOpen_ = false;  // every look enables the warning again
    // Input while a warning was up counts before a stall since then makes it count afresh.
    if (!clicked) LookAtTrigger();
    for (auto& run : runs_)
      if (run) LookAt(*run);
    before();
    if (clicked) LookAtTrigger();
    for (auto& run : runs_) {
      if (!run) continue;
      run->shows = Shows(MsLeft(*run));
      run->warrants = run->missed || run->held || run->shows <= kWarningShowsFrom;
    }
    // A notice as the line comes to or below a mark after it showed more: one per look, for
    // the first schedule that crossed one, and none for a schedule whose warning is due.
    std::optional<ScheduleMode> crossing;
    for (ScheduleMode mode : kModes) {
      std::optional<tamrivo::Run>& run = runs_[Slot(mode)];
      // P1: no number on the line in the first second after the press, so nothing for the marks.
      if (!run || run->held || (Now() - run->pressedAt < kOneSecond && !run->fromItsEvent))
        continue;
      const std::optional<int32_t> seen = std::exchange(run->noticeSeen, run->shows);
      if (!seen || run->warrants || crossing) continue;
      for (int32_t mark : kNoticeMarksSeconds) {
        if (*seen > mark && run->shows <= mark) crossing = mode;
      }
    }
    world_.linesWritten.clear();
    world_.warningsShown.clear();
    world_.noticesShown.clear();
    world_.requests.clear();
    const bool lineWasText = !world_.line;
    body();
    Promise("P1 a press, a cancel or a postponement writes no number on a line that said stopped",
            showsLines || !lineWasText || world_.linesWritten.empty());

    std::array<bool, 3> acted{};
    for (ScheduleMode mode : world_.requests) {
      std::optional<tamrivo::Run>& run = runs_[Slot(mode)];
      Promise("P4 once: only a running schedule acts, and once",
              run.has_value() && !acted[Slot(mode)]);
      acted[Slot(mode)] = true;
      Promise("P2 never early: not before the moment last shown",
              !run->shownMoment || (run->onWallClock && run->clockForwardSinceShown) ||
                  Now() >= *run->shownMoment);
      Promise("P5 postpone holds: not sooner than ten minutes after the click",
              !run->tenMinutesAfterClick || Now() >= *run->tenMinutesAfterClick);
      Promise("P3 never unwarned: its warning was on screen", run->onScreenSince.has_value());
      Promise("P2, P3 and P5: only at the moment they allow", run->mayAct);
      Promise("held: never while another user's session is active", !world_.otherUserActive);
      Promise("held: after the hold, only once the warning was on screen afresh for its time",
              !run->holdEndedAt || Now() >= *run->holdEndedAt + FullWarning(*run));
      Promise("P2 as seen: not before any moment that a number shown for it promised",
              !run->latestPromised || Now() >= *run->latestPromised);
      // The warning's first number counts down on screen before the action, unless the clock
      // was set under an at-time schedule's warning.
      Promise("P3 as seen: after its warning was on screen without a break for its first number",
              run->unbrokenSince && (run->clockStepSinceUnbroken ||
                                     Now() >= *run->unbrokenSince + run->firstWarned * kOneSecond));
    }
    for (ScheduleMode mode : kModes) {
      const std::optional<tamrivo::Run>& run = runs_[Slot(mode)];
      Promise("P6 not late: the first look that may act does",
              acted[Slot(mode)] || !run || !run->mayAct);
      if (!acted[Slot(mode)]) continue;
      runs_[Slot(mode)].reset();
      if (mode == ScheduleMode::Trigger) trigger_.reset();
    }
    for (const World::Shown& shown : world_.linesWritten) Promised(shown);
    for (const World::Shown& shown : world_.warningsShown) Promised(shown);
    for (const World::Shown& line : world_.linesWritten) {
      const std::optional<tamrivo::Run>& run = runs_[Slot(line.mode)];
      Promise("the line shows the seconds left of a running schedule, or that it is held",
              run && line.seconds == run->shows && line.held == run->held);
      Promise(
          "P1 a schedule's first number on the line comes a second after the press, or as its "
          "warning's",
          Now() - run->pressedAt >= kOneSecond || run->fromItsEvent ||
              (world_.warning && world_.warning->mode == line.mode));
    }
    for (const World::Shown& warning : world_.warningsShown) {
      const std::optional<tamrivo::Run>& run = runs_[Slot(warning.mode)];
      Promise("the warning shows the seconds left of a running schedule, or that it is held",
              run && warning.seconds == run->shows && warning.held == run->held);
    }
    if (crossing && !world_.warning) {
      const std::optional<tamrivo::Run>& run = runs_[Slot(*crossing)];
      Promise("a notice for every mark the line crosses while no warning is up",
              world_.noticesShown.size() == 1 && world_.noticesShown[0].mode == *crossing && run &&
                  world_.noticesShown[0].seconds == run->shows);
    } else {
      Promise("no notice without a mark crossed, nor under the warning",
              world_.noticesShown.empty());
    }
    Observe(true);
  }

  // A number shown promises that the action does not come before it has counted down.
  void Promised(const World::Shown& shown) {
    std::optional<tamrivo::Run>& run = runs_[Slot(shown.mode)];
    if (!run || shown.held) return;
    run->latestPromised =
        std::max(run->latestPromised.value_or(0), Now() + shown.seconds * kOneSecond);
  }

  // After each call: what is on screen now.
  void Observe(bool looked) {
    for (ScheduleMode mode : kModes) {
      std::optional<tamrivo::Run>& run = runs_[Slot(mode)];
      if (!run) continue;
      if (!world_.warning || world_.warning->mode != mode) {
        run->unbrokenSince.reset();
      } else if (!run->unbrokenSince) {
        run->unbrokenSince = Now();
        run->firstWarned = world_.warning->held ? 0 : world_.warning->seconds;
        run->clockStepSinceUnbroken = false;
      }
    }
    for (ScheduleMode mode : kModes) {
      // A trigger that waits for programs to end has nothing to look at: no timer, no cost.
      const bool looks =
          runs_[Slot(mode)].has_value() ||
          (mode == ScheduleMode::Trigger && trigger_ && (trigger_->idle || trigger_->quiet));
      Promise("P4 once: a schedule's timer runs until it acts or is stopped, and no longer",
              looks == world_.timers[Slot(mode)]);
    }
    Promise("awake exactly while a schedule runs",
            world_.awake == (runs_[0].has_value() || runs_[1].has_value() || runs_[2].has_value() ||
                             trigger_.has_value()));
    if (trigger_ && trigger_->waiting) {
      Promise("the line says what a waiting trigger waits for",
              world_.lineSaysWaiting && !world_.line);
    }
    if (world_.warning) {
      Promise("the warning speaks for a schedule that runs",
              runs_[Slot(world_.warning->mode)].has_value());
      Promise("never a notice while the warning is up", !world_.notice);
    }
    if (world_.notice) {
      Promise("a notice speaks for a schedule that runs",
              runs_[Slot(world_.notice->mode)].has_value());
    }
    if (!looked) return;

    // Whose warning: the running schedule with the fewest seconds that warrants it, the
    // countdown's when both show the same.
    std::optional<ScheduleMode> whose;
    for (ScheduleMode mode : kModes) {
      const std::optional<tamrivo::Run>& run = runs_[Slot(mode)];
      if (run && run->warrants && (!whose || run->shows < runs_[Slot(*whose)]->shows)) whose = mode;
    }
    if (!world_.warningLoaded) whose.reset();  // it could not be shown
    Promise("P3 the warning is up while a minute or less is left, or its moment passed unseen",
            world_.warning.has_value() == whose.has_value());
    const bool anyHeld =
        std::any_of(runs_.begin(), runs_.end(), [](const auto& run) { return run && run->held; });
    Promise("held: the warning stays up while an action is held",
            !anyHeld || !world_.warningLoaded || world_.warning.has_value());
    if (whose) {
      Promise("the warning speaks for the schedule due first", world_.warning->mode == *whose);
      Promise("the warning shows its seconds left",
              world_.warning->seconds == runs_[Slot(*whose)]->shows);
      Promise("the warning says whether its action is held",
              world_.warning->held == runs_[Slot(*whose)]->held);
      if (world_.line) {
        Promise("P7 one number: the line and the warning",
                world_.line->seconds == world_.warning->seconds &&
                    world_.line->held == world_.warning->held);
      }
      Promise("P7 one number: no waiting trigger's text beside the warning",
              !world_.lineSaysWaiting);
    }
    for (ScheduleMode mode : kModes) {
      std::optional<tamrivo::Run>& run = runs_[Slot(mode)];
      if (!run) continue;
      if (whose == mode) {
        if (!run->onScreenSince) run->onScreenSince = Now();
      } else {
        run->onScreenSince.reset();
      }
      const bool lineShowsIt = world_.line && world_.line->mode == mode;
      if (whose == mode || lineShowsIt) {
        run->shownMoment = Now() + run->shows * kOneSecond;
        run->clockForwardSinceShown = false;
      }
    }
  }

  World world_;
  Schedules schedules_{world_};
  std::array<std::optional<tamrivo::Run>, 3> runs_;
  // A command's trigger: what it waits for; its run is in runs_ once its event has come.
  struct TriggerModel {
    bool idle = false;
    bool quiet = false;
    bool byName = false;  // every program of a name, also those that start later
    int64_t idleMs = 0;   // the amount
    int64_t since = 0;    // an idle or quiet wait counts from here
    bool waiting = true;
    struct Sample {
      int64_t from, to;
      ActivityRates rates;
    };
    std::vector<Sample> samples;  // since the last gap
    int64_t sampledAt = 0;
    bool slept = false;
  };
  std::optional<TriggerModel> trigger_;
  int programsStarted_ = 0;  // programs of the name started since the name was last listed
  bool unmeasured_ = false;  // the next sample cannot be measured
  int64_t lastInput_ = 0;
  bool aboutOpen_ = false;
  bool exited_ = false;
};

std::string Describe(const std::vector<Event>& history) {
  std::ostringstream out;
  for (const Event& e : history) out << "  " << Describe(e) << "\n";
  return out.str();
}

RC_GTEST_PROP(SchedulePromises, HoldInEveryHistoryOfEvents, (const std::vector<Event>& history)) {
  try {
    Promises().Run(history);
  } catch (const Broken& broken) {
    RC_FAIL(broken.promise);
  }
}

// Histories that once broke a promise, each kept as it was found.
TEST(SchedulePromises, HoldInTheHistoriesThatOnceBrokeThem) {
  using enum Kind;
  constexpr ScheduleMode kCountdown = ScheduleMode::Countdown;
  constexpr ScheduleMode kAtTime = ScheduleMode::AtTime;
  struct Case {
    const char* name;
    std::vector<Event> history;
  };
  const Case cases[] = {
      {"a tick exactly two seconds late is no stall: a 5-s countdown acts at 8 s",
       {{Press, 5, kCountdown}, {Seconds, 6}, {LateTick, 2000}, {Seconds, 10}}},
      {"a command's stop takes the warning of the schedule it stops",
       {{Press, 30, kCountdown}, {Seconds, 1}, {Command, 0, kCountdown, false}}},
      {"a postponement clicked before the first look after a stall moves the fresh wait",
       {{Press, 30, kCountdown}, {Seconds, 31}, {Sleep, 300'000}, {Postpone}, {Seconds, 700}}},
      {"when one schedule acts, the line shows the other's warned seconds",
       {{Press, 5, kCountdown}, {Press, 28, kAtTime}, {Seconds, 10}}},
      {"a clock set forward after a postponement does not undo it",
       {{Press, 38, kAtTime},
        {Seconds, 12},
        {Postpone},
        {Seconds, 2},
        {WallStep, 660, kCountdown, true},
        {Seconds, 700}}},
      {"an idle trigger: the warning after its amount, input takes it away, then again",
       {{Trigger, 20, kCountdown, true},
        {Seconds, 25},
        {Input},
        {Seconds, 30},
        {Postpone},
        {Seconds, 700}}},
      {"a process trigger acts a minute after the programs end, once",
       {{Trigger, 0, kCountdown, false}, {Seconds, 5}, {ProcessEnd}, {Seconds, 70}, {ProcessEnd}}},
      {"a press stops a waiting trigger; a cancel a warned one",
       {{Trigger, 5, kCountdown, true},
        {Press, 10, kCountdown},
        {Seconds, 3},
        {Trigger, 0, kCountdown, false},
        {ProcessEnd},
        {Cancel},
        {Seconds, 70}}},
      {"held while another user is on, then a fresh minute's warning; held again at its end",
       {{OtherUser, 0, kCountdown, true},
        {Press, 5, kCountdown},
        {Seconds, 30},
        {OtherUser, 0, kCountdown, false},
        {Seconds, 30},
        {OtherUser, 0, kCountdown, true},
        {Seconds, 40},
        {OtherUser, 0, kCountdown, false},
        {Sleep, 5000},
        {Seconds, 70}}},
      {"a clock set back after a hold ended does not shorten the fresh warning",
       {{OtherUser, 0, kCountdown, true},
        {Press, 1, kAtTime},
        {Seconds, 28},
        {OtherUser, 0, kCountdown, false},
        {LateTick, 1999},
        {WallStep, -28},
        {Seconds, 2}}},
      {"a hold that ends just before a postponement: ten minutes after the fresh wait",
       {{OtherUser, 0, kCountdown, true},
        {Press, 5, kAtTime},
        {Seconds, 20},
        {OtherUser, 0, kCountdown, false},
        {Postpone},
        {Seconds, 700},
        {Postpone},
        {OtherUser, 0, kCountdown, true},
        {Seconds, 700},
        {Cancel}}},
  };
  for (const Case& c : cases) {
    try {
      Promises().Run(c.history);
    } catch (const Broken& broken) {
      ADD_FAILURE() << c.name << ": " << broken.promise << "\n" << Describe(c.history);
    }
  }
}

// P1 exactly: one schedule, ticks on time and nothing else.
RC_GTEST_PROP(SchedulePromises, OnTimeTicksShowTheTimingTable, ()) {
  const bool atTime = *rc::gen::arbitrary<bool>();
  const auto amount = *rc::gen::inRange<int32_t>(0, 200);
  World world;
  Schedules schedules(world);
  const ScheduleMode mode = atTime ? ScheduleMode::AtTime : ScheduleMode::Countdown;
  schedules.Press(mode, amount);
  RC_ASSERT(!world.line.has_value());  // the press writes no line
  for (int32_t k = 1; k <= amount + 1; ++k) {
    world.scheduleMs += kOneSecond;
    world.wallMs += kOneSecond;
    schedules.Tick(mode);
    RC_ASSERT(world.requests.empty());
    RC_ASSERT(world.line.has_value());
    RC_ASSERT(world.line->seconds == amount - k + 1);
    RC_ASSERT(world.warning.has_value() == (amount - k + 1 <= kWarningShowsFrom));
    if (world.warning) RC_ASSERT(world.warning->seconds == world.line->seconds);
  }
  world.scheduleMs += kOneSecond;
  world.wallMs += kOneSecond;
  schedules.Tick(mode);
  RC_ASSERT(world.requests == std::vector<ScheduleMode>{mode});
  RC_ASSERT(!world.timers[Slot(mode)]);
  RC_ASSERT(!world.warning.has_value());
  RC_ASSERT(world.line->seconds == 0);
}

}  // namespace
}  // namespace tamrivo
