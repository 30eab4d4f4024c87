#include "services/schedules.h"

namespace tamrivo {
namespace {

// In the order in which a look goes through them: the first wins a tie for the warning, and a
// look that shows every line leaves the last one's on screen.
constexpr ScheduleMode kModes[] = {ScheduleMode::Countdown, ScheduleMode::AtTime};

}  // namespace

void Schedules::Press(ScheduleMode mode, const Schedule& start) {
  if (Running(mode)) {
    Stop(mode);
  } else {
    Start(mode, start);
  }
  LookAt(std::nullopt, false);
}

void Schedules::Tick(ScheduleMode mode) { LookAt(mode, false); }

void Schedules::Resumed() { LookAt(std::nullopt, true); }

void Schedules::ClockChanged() { LookAt(std::nullopt, true); }

void Schedules::Suspending() {
  for (std::optional<Schedule>& run : runs_) {
    if (run) NoteSuspend(*run);
  }
}

void Schedules::Cancel() {
  if (!warned_) return;
  Stop(*warned_);
  LookAt(std::nullopt, false);
}

void Schedules::PostponeWarned() {
  if (!warned_) return;
  Postpone(*RunOf(*warned_), host_.Now(), kPostponeSeconds);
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
  serials_ = {};
  warned_.reset();
  UpdateAwake();
}

void Schedules::Start(ScheduleMode mode, const Schedule& start) {
  RunOf(mode) = start;
  serials_[Index(mode)] = nextSerial_++;
  host_.SetTimerRunning(mode, true);
  host_.ShowStarted();
  UpdateAwake();
}

// As a press that stops it: its timer, the caption, the line; and the warning goes if it spoke
// for it.
void Schedules::Stop(ScheduleMode mode) {
  if (warned_ == mode) Silence();
  RunOf(mode).reset();
  serials_[Index(mode)] = 0;
  host_.SetTimerRunning(mode, false);
  host_.ShowStopped();
  lineSerial_ = 0;
  UpdateAwake();
}

// The schedule stops before the action is asked for: a stand-by returns only when the computer
// wakes, and what runs then must not find it due again. The caption and the line stay.
void Schedules::Fire(ScheduleMode mode) {
  RunOf(mode).reset();
  serials_[Index(mode)] = 0;
  Silence();
  host_.SetTimerRunning(mode, false);
  UpdateAwake();
  host_.RequestAction();
}

void Schedules::Silence() {
  for (std::optional<Schedule>& run : runs_) {
    if (run) NoteUnwarned(*run);
  }
  warned_.reset();
  host_.HideWarning();
}

// One look at every running schedule. One that is due acts, and the look starts again with the
// clocks read afresh: the action may have taken the computer to sleep for hours.
void Schedules::LookAt(std::optional<ScheduleMode> lineOf, bool everyLine) {
  for (;;) {
    const Clocks now = host_.Now();
    std::optional<ScheduleMode> due;
    for (ScheduleMode mode : kModes) {
      std::optional<Schedule>& run = RunOf(mode);
      if (!run) continue;
      Look(*run, now);
      if (!due && See(*run, now).due) due = mode;
    }
    if (!due) {
      ShowAt(now, lineOf, everyLine);
      return;
    }
    Fire(*due);
  }
}

// The warning speaks for the running schedule that shows the fewest seconds while it warns; the
// line shows the looking mode's seconds, and while the warning is up the same number as it.
void Schedules::ShowAt(Clocks now, std::optional<ScheduleMode> lineOf, bool everyLine) {
  std::optional<ScheduleMode> first;
  ScheduleView firstView;
  for (ScheduleMode mode : kModes) {
    if (!Running(mode)) continue;
    const ScheduleView view = See(*Of(mode), now);
    if (view.warns && (!first || view.seconds < firstView.seconds)) {
      first = mode;
      firstView = view;
    }
  }
  if (warned_ != first) Silence();
  if (first) {
    Schedule& run = *RunOf(*first);
    // Only a warning on screen counts as given.
    if (host_.ShowWarning(firstView.seconds)) {
      NoteWarned(run, now);
      warned_ = first;
    } else {
      NoteUnwarned(run);
    }
  }

  std::optional<ScheduleMode> line;
  for (ScheduleMode mode : kModes) {
    if (Running(mode) && (everyLine || lineOf == mode) && See(*Of(mode), now).hasLine) line = mode;
  }
  const bool lineShowsARun =
      lineSerial_ != 0 && (lineSerial_ == serials_[0] || lineSerial_ == serials_[1]);
  if (warned_ && (line || lineShowsARun)) line = warned_;
  if (!line) return;
  host_.ShowLine(*line, See(*Of(*line), now).seconds);
  lineSerial_ = serials_[Index(*line)];
}

void Schedules::UpdateAwake() {
  const bool awake = Running(ScheduleMode::Countdown) || Running(ScheduleMode::AtTime);
  if (awake == awake_) return;
  awake_ = awake;
  host_.KeepComputerAwake(awake);
}

}  // namespace tamrivo
