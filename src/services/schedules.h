// The two schedules of the program, countdown and at-time, as the handlers drive them: presses,
// looks, the last warning's choice and buttons, and what each changes outside. Which clocks
// are read, what the windows show and how the action is asked for is the host's (the program's
// MainWindow and WarningWindow, or a test's record); the rules live here, free of Win32.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "services/quiet.h"
#include "services/schedule.h"

namespace tamrivo {

// The window's two modes, and a trigger from the command line.
enum class ScheduleMode : uint8_t { Countdown, AtTime, Trigger };

// What a trigger waits for before its last minute starts: the end of the programs it watches;
// no key or mouse input for `idleFor` milliseconds since the later of its start and the last
// input, while no one is plainly watching; or quiet: `idleFor` milliseconds measured since its
// start, over which every average of a measure that is on lies below its floor. Programs given
// by name are every program of that name, also those that start later.
struct TriggerWait {
  enum class Event : uint8_t { ProcessEnd, Idle, Quiet };
  Event event = Event::ProcessEnd;
  int64_t idleFor = 0;  // Idle and Quiet: the amount, ms
  QuietFloors floors;   // Quiet
  bool byName = false;  // ProcessEnd and Quiet on programs given by name
  friend bool operator==(const TriggerWait&, const TriggerWait&) = default;
};

// Work again while a quiet trigger's warning is up: within the last this many milliseconds
// since the warning came, as much as this long at a floor would do.
inline constexpr int64_t kWorkAgainSpan = 10'000;

// What the schedules read and change outside themselves. Any call but Now may let messages in
// (a window being made or hidden, the power call), and with them a press, a click or a command
// that changes the schedules: the schedules hold nothing of a record across such a call.
class ScheduleHost {
 public:
  virtual Clocks Now() = 0;
  virtual void SetTimerRunning(ScheduleMode mode, bool running) = 0;
  virtual void ShowStarted() = 0;  // the button's caption of a running schedule
  virtual void ShowStopped() = 0;  // the caption of a stopped one, and the line says stopped
  // Mode's seconds left, or while its action is held, why it waits.
  virtual void ShowLine(ScheduleMode mode, int32_t seconds, bool held) = 0;
  virtual void ShowWaiting() = 0;  // the line says what the trigger waits for
  virtual void TriggerGone() = 0;  // the trigger stopped or acted: what it watched may go
  // Milliseconds since the last key or mouse input; like Now, it lets no message in, and so
  // do the three calls after it.
  virtual int64_t SinceInput() = 0;
  // Whether someone plainly watches the screen (a full-screen program, a presentation, a
  // program that keeps the display on); false when it cannot be known.
  virtual bool SomeoneWatching() = 0;
  // A quiet trigger's rates since the last call (the trigger's start, for the first); nothing
  // when they could not be measured.
  virtual std::optional<ActivityRates> Measure() = 0;
  // Lists the programs of the trigger's name again and watches those not yet watched: true
  // when there were any.
  virtual bool ProgramsAgain() = 0;
  // Whether mode's action must wait now: another user's session is active, and the action
  // would end it. Like Now, it lets no message in.
  virtual bool ActionHeld(ScheduleMode mode) = 0;
  // The warning speaks for `mode`, `seconds` before its action, or says why its action is
  // held. False when it could not be shown (its window could not be made).
  virtual bool ShowWarning(ScheduleMode mode, int32_t seconds, bool held) = 0;
  virtual void HideWarning() = 0;
  // A notice that `mode`'s action comes in `seconds`, before its last minute; it replaces the
  // one shown. False when it could not be shown. Either may let messages in.
  virtual bool ShowNotice(ScheduleMode mode, int32_t seconds) = 0;
  virtual void HideNotice() = 0;
  // Whether the computer must stay awake for a running schedule.
  virtual void KeepComputerAwake(bool awake) = 0;
  virtual void RequestAction(ScheduleMode mode) = 0;

 protected:
  ~ScheduleHost() = default;
};

inline constexpr int32_t kPostponeSeconds = 600;
// A running schedule gives a notice as the seconds its line shows come to or below each mark.
inline constexpr int32_t kNoticeMarks[] = {1800, 600, 300};

class Schedules {
 public:
  explicit Schedules(ScheduleHost& host) : host_(host) {}

  bool Running(ScheduleMode mode) const {
    return Of(mode).has_value() || (mode == ScheduleMode::Trigger && trigger_.has_value());
  }
  // The trigger that runs, waiting for its event or in its last minute.
  const std::optional<TriggerWait>& Trigger() const { return trigger_; }
  bool TriggerWaits() const { return trigger_ && !Of(ScheduleMode::Trigger); }
  const std::optional<Schedule>& Of(ScheduleMode mode) const { return runs_[Index(mode)]; }
  // While an idle or quiet trigger waits: since when it counts (schedule clock, ms), and a
  // quiet trigger's samples since then.
  int64_t WaitingSince() const { return waitSince_; }
  const QuietSamples& Samples() const { return samples_; }
  // The schedule the warning speaks for, if it is up, and the one a notice speaks for.
  std::optional<ScheduleMode> Warned() const { return warned_; }
  std::optional<ScheduleMode> Noticed() const { return noticed_; }

  // A press of the start and stop button on `mode`: stops it when it runs, else starts it, as a
  // countdown of `seconds` or aimed at the wall clock's moment `seconds` from now. The press
  // writes no line of its own; its look may show the warning, and with it the warning's number
  // on a line that shows a number. While a trigger runs, any press stops the trigger.
  void Press(ScheduleMode mode, int32_t seconds);
  // A trigger, in place of every running schedule. Its timer runs only while there is
  // something to look at: an idle wait, or the last minute.
  void StartTrigger(const TriggerWait& wait);
  // Every program that a trigger watches has ended.
  void ProcessesEnded();
  // Looks: a tick of a mode's timer shows that mode's line, a resume or a change of the clock
  // every running mode's line.
  void Tick(ScheduleMode mode);
  void Resumed();
  void ClockChanged();
  // The computer is about to sleep.
  void Suspending();
  // The warning's buttons act on the schedule it speaks for: a stop as by a press, and the
  // action ten minutes later.
  void Cancel();
  void PostponeWarned();
  // A notice's buttons do as the warning's, on the schedule it speaks for; its close, or its
  // time on screen over, takes it away.
  void CancelNoticed();
  void PostponeNoticed();
  void NoticeClosed();
  // Every running schedule stopped as a press would stop it; false when none ran.
  bool StopEvery();
  // The program ends: nothing may act any more.
  void StopAll();

 private:
  static std::size_t Index(ScheduleMode mode) { return static_cast<std::size_t>(mode); }
  std::optional<Schedule>& RunOf(ScheduleMode mode) { return runs_[Index(mode)]; }
  void Start(ScheduleMode mode, const Schedule& start, Clocks now);
  void Stop(ScheduleMode mode);
  void Fire(ScheduleMode mode);
  void Unwarn();
  void Silence();
  void LookAt(std::optional<ScheduleMode> lineOf, bool everyLine);
  void CheckHold(ScheduleMode mode, Clocks now);
  bool ShowAt(Clocks now, std::optional<ScheduleMode> lineOf, bool everyLine);
  std::optional<ScheduleMode> MarkCrossed(Clocks now);
  void Unnotice(ScheduleMode mode);
  void PostponeOf(ScheduleMode mode);
  void UpdateAwake();
  bool LookAtTrigger(Clocks now);
  bool LookAtIdle(Clocks now);
  bool LookAtQuiet(Clocks now);
  void Sample(Clocks now);
  bool WaitAgain(int64_t since);
  void FireTrigger(Clocks now);

  ScheduleHost& host_;
  std::array<std::optional<Schedule>, 3> runs_;
  std::optional<TriggerWait> trigger_;
  int64_t waitSince_ = 0;  // an idle or quiet wait counts from here (schedule clock, ms)
  QuietSamples samples_;
  int64_t sampledAt_ = 0;  // the last sample, or the start (schedule clock, ms)
  bool sleptSinceSample_ = false;
  // Counts starts and stops, so that a look sees whether a host call let one in.
  uint64_t changes_ = 0;
  bool lineShowsSeconds_ = false;        // the line shows a number, not the stopped text
  std::optional<ScheduleMode> warned_;   // only ever a running schedule
  std::optional<ScheduleMode> noticed_;  // likewise
  // The seconds each mode's line showed, as the marks see them: a mark is crossed when a look
  // shows it or less after this showed more.
  std::array<int32_t, 3> seenSeconds_{};
  bool awake_ = false;
};

}  // namespace tamrivo
