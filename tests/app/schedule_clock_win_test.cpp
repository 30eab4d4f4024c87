// The schedules on the real MainWindow against the schedule clock, which the tests move: ticks on
// time, a blocked thread, sleeps with their resume message, the clock set forward and back, a
// resume between ticks. Each case starts a schedule, lets one gap happen after the first tick,
// and checks the texts shown, the moment of the request and that there is one.
#include <windows.h>

#include <cstdint>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/fields.h"
#include "app/scheduler.h"
#include "app/forms/warning_window.h"
#include "main_window_support.h"
#include "services/datetime.h"
#include "ui/engine/window.h"
#include "ui_support.h"

namespace tamrivo::test {
namespace {

constexpr int64_t kSecond = 1000;
constexpr int64_t kHour = 3600 * kSecond;

// Both clocks from the press on: the schedule clock, and the local clock that follows it to the
// second unless it is set apart.
class Clocks {
 public:
  explicit Clocks(DateTime pressedAt) : pressedAt_(pressedAt) { ShowLocalTime(); }
  void Pass(int64_t milliseconds) {
    sincePress_ += milliseconds;
    MoveScheduleClock(milliseconds);
    ShowLocalTime();
  }
  void SetLocalTimeApart(int32_t seconds) {
    localApart_ += seconds;
    ShowLocalTime();
  }
  int64_t SincePress() const { return sincePress_; }

 private:
  void ShowLocalTime() {
    const double seconds = static_cast<double>(sincePress_ / kSecond + localApart_);
    const DateTimeFields now = SplitDateTime({pressedAt_.days + seconds / 86400.0});
    SetClock(now.year, now.month, now.day, now.hour, now.minute, now.second);
  }
  DateTime pressedAt_;
  int64_t sincePress_ = 0;
  int32_t localApart_ = 0;
};

// The last warning's line while it is shown; "" while it is not.
std::string Warning() {
  if (!IsWindowLoaded(WarningWindow) || !IsShown(WarningWindow)) return "";
  return Bytes(LabelText(WarningWindow, WarningLine));
}

void SendToMainWindow(UINT message, WPARAM wParam) {
  SendMessageW(NativeWindow(MainWindow), message, wParam, 0);
}

enum class Gap {
  None,         // the ticks come on time
  Blocked,      // no tick for the gap's length; the next one comes late (merged)
  Sleep,        // the computer sleeps for the gap's length; then the resume message
  LocalTime,    // the local clock is set apart by the gap's length; then the time-change message
  ResumeOnly,   // half a second after the tick, a resume message without any sleep
};

struct GapCase {
  const char* name;
  bool atTime;           // else a countdown in seconds
  const char* amount;    // countdown seconds, or the at-time minute past 10 o'clock
  Gap gap;
  int64_t length;        // ms the gap lasts; seconds the local clock is set apart
  const char* lineAtGap;     // RemainingEdit right after the gap (its message handled)
  const char* warningAtGap;  // the warning's line then; "" while it is not shown
  std::string lineAfter;     // RemainingEdit after the first tick past the gap
  int64_t requestAt;         // ms after the press
};

class ScheduleClockTest : public MainWindowTest {};

TEST_F(ScheduleClockTest, GapsBetweenTicksNeverMoveTheActionAndNeverSkipTheWarning) {
  const GapCase cases[] = {
      {"ticks on time", false, "30", Gap::None, 0,
       "剩余时间:0小时0分30秒", "将在 31 秒后关机", Line(29), 32 * kSecond},
      {"a thread blocked for 10 s", false, "30", Gap::Blocked, 10 * kSecond,
       "剩余时间:0小时0分30秒", "将在 31 秒后关机", Line(19), 32 * kSecond},
      {"a sleep of an hour across the due moment", false, "600", Gap::Sleep, kHour,
       "剩余时间:0小时1分0秒", "将在 60 秒后关机", Line(59), kHour + 61 * kSecond},
      {"a sleep of an hour that ends before the due moment", false, "4200", Gap::Sleep, kHour,
       "剩余时间:0小时10分0秒", "", Line(599), 4202 * kSecond},
      {"the clock set forward past the chosen time", true, "2", Gap::LocalTime, 3600,
       "剩余时间:0小时1分0秒", "将在 60 秒后关机", Line(59), 61 * kSecond},
      {"the clock set back an hour", true, "2", Gap::LocalTime, -3600,
       "剩余时间:1小时2分0秒", "", Line(3719), 3722 * kSecond},
      {"a resume message between ticks", false, "30", Gap::ResumeOnly, 500,
       "剩余时间:0小时0分30秒", "将在 31 秒后关机", Line(29), 32 * kSecond},
  };
  for (const GapCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetScheduleState();
    PowerRequests().clear();
    Clocks clocks(MakeDateTime(2011, 2, 25, 10, 0, 0));
    const TimerControl timer = c.atTime ? TimerControl(AtTimeTimer) : TimerControl(CountdownTimer);
    if (c.atTime) {
      ChooseMode(AtTimeRadio);
      Type(HourEdit, "10");
      Type(MinuteEdit, c.amount);
    } else {
      ChooseMode(CountdownRadio);
      Type(CountEdit, c.amount);
      Select(UnitCombo, 2);  // 秒后
    }
    Press();
    ASSERT_EQ(Period(timer), 1000);

    int64_t requestAt = -1;
    auto noteRequest = [&] {
      if (requestAt < 0 && !PowerRequests().empty()) requestAt = clocks.SincePress();
    };
    // The timer keeps its phase: its ticks come on whole seconds after the press.
    int64_t nextTick = kSecond;
    auto tick = [&] {
      clocks.Pass(nextTick - clocks.SincePress());
      nextTick += kSecond;
      Tick(timer);
      noteRequest();
    };

    tick();
    switch (c.gap) {
      case Gap::None:
        break;
      case Gap::Blocked:
        clocks.Pass(c.length);
        nextTick += c.length;
        break;
      case Gap::Sleep:
        clocks.Pass(c.length);
        nextTick += c.length;
        SendToMainWindow(WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC);
        break;
      case Gap::LocalTime:
        clocks.SetLocalTimeApart(static_cast<int32_t>(c.length));
        SendToMainWindow(WM_TIMECHANGE, 0);
        break;
      case Gap::ResumeOnly:
        clocks.Pass(c.length);
        SendToMainWindow(WM_POWERBROADCAST, PBT_APMRESUMESUSPEND);
        break;
    }
    noteRequest();
    EXPECT_EQ(Text(RemainingEdit), c.lineAtGap);
    EXPECT_EQ(Warning(), c.warningAtGap);
    tick();
    EXPECT_EQ(Text(RemainingEdit), c.lineAfter);

    while (requestAt < 0 && clocks.SincePress() < c.requestAt + 10 * kSecond) tick();
    EXPECT_EQ(requestAt, c.requestAt);
    EXPECT_EQ(Period(timer), 0);
    EXPECT_EQ(Warning(), "") << "the warning closes when the action is requested";
    for (int i = 0; i < 3; ++i) tick();
    EXPECT_EQ(PowerRequests().size(), 1u);
  }
}

// Every press aims at-time mode afresh, also one that starts the countdown; a running at-time
// schedule keeps its start, so its action stays where it was.
TEST_F(ScheduleClockTest, APressForTheCountdownLeavesARunningAtTimeScheduleWhereItWas) {
  Clocks clocks(MakeDateTime(2011, 2, 25, 10, 0, 0));
  ChooseMode(AtTimeRadio);
  Type(HourEdit, "10");
  Type(MinuteEdit, "2");
  Press();
  for (int i = 0; i < 30; ++i) {
    clocks.Pass(kSecond);
    Tick(AtTimeTimer);
  }
  ChooseMode(CountdownRadio);
  Type(CountEdit, "1");
  Select(UnitCombo, 0);  // an hour
  Press();
  EXPECT_EQ(CurrentScheduleState().AtTimeTarget, 120);  // still counted from its own start
  int64_t requestAt = -1;
  while (requestAt < 0 && clocks.SincePress() < 200 * kSecond) {
    clocks.Pass(kSecond);
    Tick(AtTimeTimer);
    Tick(CountdownTimer);
    if (!PowerRequests().empty()) requestAt = clocks.SincePress();
  }
  EXPECT_EQ(requestAt, 122 * kSecond);
  EXPECT_EQ(Period(CountdownTimer), 1000);
}

// A stand-by returns when the computer wakes, with the clock an hour on and the resume message
// handled on the way: the schedule must not act a second time.
int g_suspends = 0;
BOOL WINAPI SleepAnHour(BOOL, BOOL) {
  ++g_suspends;
  MoveScheduleClock(kHour);
  SendToMainWindow(WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC);
  return TRUE;
}

TEST_F(ScheduleClockTest, StandByAndHibernateActOnceThoughTheComputerWakesLater) {
  for (int32_t action : {3, 4}) {  // 休眠 stands by, 冬眠 hibernates
    SCOPED_TRACE(action);
    ResetScheduleState();
    g_suspends = 0;
    PowerCalls calls = RecordingPowerCalls();
    calls.setSystemPowerState = SleepAnHour;
    ScopedPowerCalls sleeping(calls);
    Select(ActionCombo, action);
    Type(CountEdit, "2");
    Select(UnitCombo, 2);
    Press();
    for (int i = 0; i < 10; ++i) {
      MoveScheduleClock(kSecond);
      Tick(CountdownTimer);
    }
    EXPECT_EQ(g_suspends, 1);
    EXPECT_EQ(Period(CountdownTimer), 0);
    EXPECT_EQ(Text(RemainingEdit), Line(0));
    EXPECT_EQ(Warning(), "");
  }
}

}  // namespace
}  // namespace tamrivo::test
