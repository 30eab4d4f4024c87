#include "services/schedules.h"

#include <algorithm>
#include <utility>

namespace tamrivo {
namespace {

// In the order in which a look goes through them: the first wins a tie for the warning, and a
// look that shows every line leaves the last one's on screen.
constexpr ScheduleMode kModes[] = {ScheduleMode::Countdown, ScheduleMode::AtTime,
                                   ScheduleMode::Trigger};

}  // namespace

void Schedules::Press(ScheduleMode mode, int32_t seconds) {
  if (Running(ScheduleMode::Trigger)) {
    Stop(ScheduleMode::Trigger);
  } else if (Running(mode)) {
    Stop(mode);
  } else {
    const Clocks now = host_.Now();
    Start(mode,
          mode == ScheduleMode::Countdown ? StartCountdown(now, seconds)
                                          : StartAtTime(now, now.wall + seconds),
          now);
  }
  LookAt(std::nullopt, false);
}

void Schedules::StartTrigger(const TriggerWait& wait) {
  StopEvery();
  trigger_ = wait;
  waitSince_ = sampledAt_ = host_.Now().schedule;
  samples_.Clear();
  sleptSinceSample_ = false;
  ++changes_;
  lineShowsSeconds_ = false;
  host_.SetTimerRunning(ScheduleMode::Trigger, wait.event != TriggerWait::Event::ProcessEnd);
  host_.ShowStarted();
  host_.ShowWaiting();
  UpdateAwake();
  LookAt(std::nullopt, false);
}

// Programs of the trigger's name that started since the watch began are waited for in turn. A
// quiet trigger measures what runs: it only watches the new ones.
void Schedules::ProcessesEnded() {
  if (!TriggerWaits() || trigger_->event == TriggerWait::Event::Idle) return;
  const bool again = trigger_->byName && host_.ProgramsAgain();
  if (trigger_->event == TriggerWait::Event::Quiet) return;
  if (again) {
    host_.ShowWaiting();
    return;
  }
  FireTrigger(host_.Now());
  LookAt(ScheduleMode::Trigger, false);
}

void Schedules::Tick(ScheduleMode mode) { LookAt(mode, false); }

void Schedules::Resumed() { LookAt(std::nullopt, true); }

void Schedules::ClockChanged() { LookAt(std::nullopt, true); }

void Schedules::Suspending() {
  for (std::optional<Schedule>& run : runs_) {
    if (run) NoteSuspend(*run);
  }
  sleptSinceSample_ = true;
}

void Schedules::Cancel() {
  if (!warned_) return;
  Stop(*warned_);
  LookAt(std::nullopt, false);
}

void Schedules::PostponeWarned() {
  if (!warned_) return;
  PostponeOf(*warned_);
}

void Schedules::CancelNoticed() {
  if (!noticed_) return;
  Stop(*noticed_);
  LookAt(std::nullopt, false);
}

void Schedules::PostponeNoticed() {
  if (!noticed_) return;
  PostponeOf(*noticed_);
}

void Schedules::NoticeClosed() {
  if (noticed_) Unnotice(*noticed_);
}

// A hold that ended since the last look makes the action wait for its warning afresh, and the
// click moves that wait. The warning and the notice go; either comes again as its time does.
void Schedules::PostponeOf(ScheduleMode mode) {
  const Clocks now = host_.Now();
  Look(*RunOf(mode), now);
  CheckHold(mode, now);
  Postpone(*RunOf(mode), now, kPostponeSeconds);
  if (noticed_) Unnotice(*noticed_);
  Silence();
  LookAt(std::nullopt, false);
}

bool Schedules::StopEvery() {
  bool stopped = false;
  for (ScheduleMode mode : kModes) {
    if (!Running(mode)) continue;
    Stop(mode);
    stopped = true;
  }
  return stopped;
}

void Schedules::StopAll() {
  runs_ = {};
  if (std::exchange(trigger_, std::nullopt)) host_.TriggerGone();
  ++changes_;
  warned_.reset();
  noticed_.reset();
  UpdateAwake();
}

void Schedules::Start(ScheduleMode mode, const Schedule& start, Clocks now) {
  RunOf(mode) = start;
  // The marks count from the number the line first shows, a second after the start: no notice
  // for a mark the schedule starts at or below (a 5-minute countdown's line starts at 300).
  seenSeconds_[Index(mode)] = See(start, now).seconds - 1;
  ++changes_;
  host_.SetTimerRunning(mode, true);
  host_.ShowStarted();
  UpdateAwake();
}

// As a press that stops it: its timer, the caption, the line; and the warning goes if it spoke
// for it. The records change before the host hears of it, and the warning, whose hiding may
// let messages in, goes last.
void Schedules::Stop(ScheduleMode mode) {
  const bool spokeForIt = warned_ == mode;
  const bool noticedIt = noticed_ == mode;
  if (noticedIt) noticed_.reset();
  RunOf(mode).reset();
  const bool triggerGone = mode == ScheduleMode::Trigger && std::exchange(trigger_, std::nullopt);
  ++changes_;
  if (spokeForIt) Unwarn();
  host_.SetTimerRunning(mode, false);
  host_.ShowStopped();
  lineShowsSeconds_ = false;
  UpdateAwake();
  if (triggerGone) host_.TriggerGone();
  if (noticedIt) host_.HideNotice();
  if (spokeForIt) host_.HideWarning();
}

// The schedule stops before the action is asked for: a stand-by returns only when the computer
// wakes, and what runs then must not find it due again. The caption and the line stay.
void Schedules::Fire(ScheduleMode mode) {
  const bool noticedIt = noticed_ == mode;
  if (noticedIt) noticed_.reset();
  RunOf(mode).reset();
  const bool triggerGone = mode == ScheduleMode::Trigger && std::exchange(trigger_, std::nullopt);
  ++changes_;
  Unwarn();
  host_.SetTimerRunning(mode, false);
  UpdateAwake();
  if (triggerGone) host_.TriggerGone();
  if (noticedIt) host_.HideNotice();
  host_.HideWarning();
  host_.RequestAction(mode);
}

void Schedules::Unwarn() {
  for (std::optional<Schedule>& run : runs_) {
    if (run) NoteUnwarned(*run);
  }
  warned_.reset();
}

void Schedules::Silence() {
  Unwarn();
  host_.HideWarning();
}

// One look at every running schedule. One that is due acts, and the look starts again with the
// clocks read afresh: the action may have taken the computer to sleep for hours. So does a look
// during whose showing a message started or stopped a schedule.
void Schedules::LookAt(std::optional<ScheduleMode> lineOf, bool everyLine) {
  for (;;) {
    const Clocks now = host_.Now();
    if (LookAtTrigger(now)) continue;
    std::optional<ScheduleMode> due;
    for (ScheduleMode mode : kModes) {
      std::optional<Schedule>& run = RunOf(mode);
      if (!run) continue;
      Look(*run, now);
      CheckHold(mode, now);
      if (!due && See(*run, now).due) due = mode;
    }
    if (due) {
      Fire(*due);
    } else if (ShowAt(now, lineOf, everyLine)) {
      // What an idle or quiet trigger has counted changes at every look.
      if (TriggerWaits() && trigger_->event != TriggerWait::Event::ProcessEnd) host_.ShowWaiting();
      return;
    }
  }
}

// A due schedule acts only while no other user's session is active; a held one asks again at
// every look whether its hold has ended.
void Schedules::CheckHold(ScheduleMode mode, Clocks now) {
  Schedule& run = *RunOf(mode);
  if (run.held || See(run, now).due) NoteHeld(run, now, host_.ActionHeld(mode));
}

// The warning speaks for the running schedule that shows the fewest seconds while it warns; the
// line shows the looking mode's seconds, and while the warning is up the same number as it,
// also when the schedule whose number it showed has just acted. False when a message let in by
// the host started or stopped a schedule: what was shown may speak for one that no longer runs.
bool Schedules::ShowAt(Clocks now, std::optional<ScheduleMode> lineOf, bool everyLine) {
  const uint64_t changes = changes_;
  std::optional<ScheduleMode> first;
  ScheduleView firstView;
  for (ScheduleMode mode : kModes) {
    if (!Of(mode)) continue;
    const ScheduleView view = See(*Of(mode), now);
    if (view.warns && (!first || view.seconds < firstView.seconds)) {
      first = mode;
      firstView = view;
    }
  }
  if (warned_ != first) {
    Silence();
    if (changes_ != changes) return false;
  }
  if (first) {
    const bool shown = host_.ShowWarning(*first, firstView.seconds, firstView.held);
    if (changes_ != changes) {
      Silence();
      return false;
    }
    // Only a warning on screen counts as given.
    if (shown) {
      NoteWarned(*RunOf(*first), now);
      warned_ = first;
    } else {
      NoteUnwarned(*RunOf(*first));
    }
  }
  // The last warning takes any notice's place; a notice comes only while no warning is up.
  if (warned_ && noticed_) {
    Unnotice(*noticed_);
    if (changes_ != changes) return false;
  }
  if (const std::optional<ScheduleMode> crossed = MarkCrossed(now); crossed && !warned_) {
    const bool shown = host_.ShowNotice(*crossed, See(*Of(*crossed), now).seconds);
    if (changes_ != changes) return false;
    noticed_ = shown ? crossed : std::nullopt;
  }

  std::optional<ScheduleMode> line;
  for (ScheduleMode mode : kModes) {
    if (Of(mode) && (everyLine || lineOf == mode) && See(*Of(mode), now).hasLine) line = mode;
  }
  if (warned_ && (line || lineShowsSeconds_)) line = warned_;
  if (!line) return true;
  const ScheduleView lineView = See(*Of(*line), now);
  host_.ShowLine(*line, lineView.seconds, lineView.held);
  lineShowsSeconds_ = true;
  return true;
}

// A look at a trigger before the schedules': True when the look must start again: the host was
// called, and may have let a message in. While its warning is up, a program of its name that
// has started since means it waits again.
bool Schedules::LookAtTrigger(Clocks now) {
  if (!trigger_) return false;
  const std::optional<Schedule>& run = RunOf(ScheduleMode::Trigger);
  if (run && trigger_->byName && warned_ == ScheduleMode::Trigger && run->warnedSince &&
      host_.ProgramsAgain()) {
    return WaitAgain(now.schedule);
  }
  switch (trigger_->event) {
    case TriggerWait::Event::Idle: return LookAtIdle(now);
    case TriggerWait::Event::Quiet: return LookAtQuiet(now);
    case TriggerWait::Event::ProcessEnd: break;
  }
  return false;
}

// An idle trigger reads the time since input at every look, and someone plainly watching counts
// as input now. Waiting, it starts its last minute once no input has come for its amount since
// the later of its start and the last input; in its last minute, input while the warning is up
// means someone came back: the wait starts again from that input.
bool Schedules::LookAtIdle(Clocks now) {
  const int64_t lastInput =
      host_.SomeoneWatching() ? now.schedule : now.schedule - host_.SinceInput();
  const std::optional<Schedule>& run = RunOf(ScheduleMode::Trigger);
  if (!run) {
    waitSince_ = std::max(waitSince_, lastInput);
    if (now.schedule - waitSince_ >= trigger_->idleFor) FireTrigger(now);
    return false;
  }
  if (warned_ != ScheduleMode::Trigger || !run->warnedSince || lastInput <= *run->warnedSince) {
    return false;
  }
  return WaitAgain(lastInput);
}

// A quiet trigger samples at every look that comes later than the last one. Waiting, it starts
// its last minute once its amount has been measured without a gap and every average over the
// last amount lies below its floor; in its last minute, work again since the warning came
// means the wait starts again.
bool Schedules::LookAtQuiet(Clocks now) {
  Sample(now);
  const int64_t amount = trigger_->idleFor;
  const std::optional<Schedule>& run = RunOf(ScheduleMode::Trigger);
  if (!run) {
    if (now.schedule - waitSince_ >= amount &&
        Below(samples_.Average(now.schedule - amount), trigger_->floors)) {
      FireTrigger(now);
    }
    return false;
  }
  if (warned_ != ScheduleMode::Trigger || !run->warnedSince) return false;
  const int64_t from = std::max(*run->warnedSince, now.schedule - kWorkAgainSpan);
  const double seconds = kWorkAgainSpan / 1000.0;
  const ActivityRates work = samples_.Work(from);
  if (Below({.cpuPercent = work.cpuPercent / seconds,
             .bytesPerSecond = work.bytesPerSecond / seconds},
            trigger_->floors)) {
    return false;
  }
  return WaitAgain(now.schedule);
}

// One sample, from the last one to now. A gap (the computer slept, or no look for longer than a
// stall) or rates that could not be measured leave nothing measured: a waiting trigger counts
// afresh from now.
void Schedules::Sample(Clocks now) {
  if (now.schedule <= sampledAt_) return;
  const std::optional<ActivityRates> rates = host_.Measure();
  if (sleptSinceSample_ || now.schedule - sampledAt_ > kLongestLookGap || !rates) {
    samples_.Clear();
    if (!RunOf(ScheduleMode::Trigger)) waitSince_ = now.schedule;
  } else {
    samples_.Add(sampledAt_, now.schedule, *rates);
    samples_.DropBefore(now.schedule - std::max(trigger_->idleFor, kWorkAgainSpan));
  }
  sampledAt_ = now.schedule;
  sleptSinceSample_ = false;
}

// The trigger's last minute ends without its action: the warning goes, and the wait starts
// again from `since`. True, as the look must start again.
bool Schedules::WaitAgain(int64_t since) {
  RunOf(ScheduleMode::Trigger).reset();
  waitSince_ = since;
  samples_.Clear();
  ++changes_;
  Unwarn();
  lineShowsSeconds_ = false;
  host_.SetTimerRunning(ScheduleMode::Trigger, trigger_->event != TriggerWait::Event::ProcessEnd);
  host_.ShowWaiting();
  host_.HideWarning();
  return true;
}

void Schedules::FireTrigger(Clocks now) {
  RunOf(ScheduleMode::Trigger) = StartLastMinute(now);
  seenSeconds_[Index(ScheduleMode::Trigger)] = See(*RunOf(ScheduleMode::Trigger), now).seconds;
  ++changes_;
  host_.SetTimerRunning(ScheduleMode::Trigger, true);
}

// Notes what each running mode's line shows now, and names the mode whose line came to or
// below a mark since the last look: one, however many marks a stall or a sleep passed. A held
// or warned schedule's seconds cross nothing.
std::optional<ScheduleMode> Schedules::MarkCrossed(Clocks now) {
  std::optional<ScheduleMode> crossed;
  for (ScheduleMode mode : kModes) {
    if (!Of(mode)) continue;
    const ScheduleView view = See(*Of(mode), now);
    if (view.held || !view.hasLine) continue;
    const int32_t seen = std::exchange(seenSeconds_[Index(mode)], view.seconds);
    if (view.warns) continue;
    for (int32_t mark : kNoticeMarks) {
      if (seen > mark && view.seconds <= mark && !crossed) crossed = mode;
    }
  }
  return crossed;
}

void Schedules::Unnotice(ScheduleMode mode) {
  if (noticed_ != mode) return;
  noticed_.reset();
  host_.HideNotice();
}

void Schedules::UpdateAwake() {
  const bool awake = Running(ScheduleMode::Countdown) || Running(ScheduleMode::AtTime) ||
                     Running(ScheduleMode::Trigger);
  if (awake == awake_) return;
  awake_ = awake;
  host_.KeepComputerAwake(awake);
}

}  // namespace tamrivo
