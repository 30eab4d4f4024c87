// The schedules on the real MainWindow against the schedule clock and the local clock, which the
// tests move: ticks on time, a blocked thread, sleeps with their messages, the clock set forward
// and back, a resume between ticks, a postponement followed by a clock change or a press,
// ticks posted by another program, a warning that cannot be made. Each case starts a schedule,
// lets one gap happen after the first tick, and checks the texts shown, that the line and the
// warning show one number, the moment of the request and that there is one.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/fields.h"
#include "app/forms/warning_window.h"
#include "app/scheduler.h"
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

void SendToMainWindow(UINT message, WPARAM wParam) {
  SendMessageW(NativeWindow(MainWindow), message, wParam, 0);
}

void Click(WarningWindowControl button) {
  SendMessageW(ControlWindow(WarningWindow, button), BM_CLICK, 0, 0);
}

// While the warning is up, the line shows its number.
void ExpectOneNumber() {
  const std::string warning = Warning();
  const std::string line = Text(RemainingEdit);
  const std::string prefix = "将在 ";
  if (warning.empty() || line.rfind("剩余时间", 0) != 0) return;
  const std::size_t end = warning.find(' ', prefix.size());
  ASSERT_NE(end, std::string::npos) << warning;
  EXPECT_EQ(line, Line(std::stoi(warning.substr(prefix.size(), end - prefix.size())))) << warning;
}

// Makes the creation of the last warning's window fail while it lives, as when the system has
// run out of handles.
class WarningVeto {
 public:
  WarningVeto() : hook_(SetWindowsHookExW(WH_CBT, Refuse, nullptr, GetCurrentThreadId())) {
    EXPECT_TRUE(hook_);
  }
  ~WarningVeto() {
    if (hook_) UnhookWindowsHookEx(hook_);
  }
  WarningVeto(const WarningVeto&) = delete;
  WarningVeto& operator=(const WarningVeto&) = delete;

 private:
  static LRESULT CALLBACK Refuse(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
      const CREATESTRUCTW* create = reinterpret_cast<CBT_CREATEWNDW*>(lParam)->lpcs;
      if (create->lpszName && !IS_INTRESOURCE(create->lpszName) &&
          std::wstring_view(create->lpszName) == L"Tamrivo 提醒") {
        return 1;
      }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  HHOOK hook_;
};

enum class Gap {
  None,       // the ticks come on time
  Blocked,    // no tick for the gap's length; the next one comes late (merged)
  Sleep,      // the computer sleeps for the gap's length; then the resume message
  LocalTime,  // the local clock is set apart by the gap's length; then the time-change message
  LocalTimeSilently,           // the same without the message
  LocalTimeThereAndBack,       // set apart by the gap's length and back, each with its message
  ResumeOnly,                  // half a second after the tick, a resume message without any sleep
  PostponeThenTimeChange,      // 推迟10分钟, then a time-change message with nothing changed
  PostponeThenCountdownPress,  // 推迟10分钟, then a one-hour countdown started in the other mode
  PostedTicks,        // another program posts WM_TIMER with every id from 1 to 64, 30 times over
  WarningCannotLoad,  // the warning's window cannot be made for the gap's length of ticks on time
};

struct GapCase {
  const char* name;
  bool atTime;         // else a countdown in seconds
  const char* amount;  // countdown seconds, or the at-time minute past 10 o'clock
  Gap gap;
  int64_t length;            // ms the gap lasts; seconds the local clock is set apart
  std::string lineAtGap;     // RemainingEdit right after the gap (its message handled)
  const char* warningAtGap;  // the warning's line then; "" while it is not shown
  std::string lineAfter;     // RemainingEdit after the first tick past the gap
  int64_t requestAt;         // ms after the press
};

class ScheduleClockTest : public MainWindowTest {};

TEST_F(ScheduleClockTest, GapsBetweenTicksNeverMoveTheActionAndNeverSkipTheWarning) {
  const GapCase cases[] = {
      // First: the warning's window must not have been made yet in this MainWindow.
      {"the warning cannot be made until 41 s: the action waits for it, then its 32 s", false, "30",
       Gap::WarningCannotLoad, 40 * kSecond, Line(31), "", Line(31), 74 * kSecond},
      {"ticks on time: the line and the warning show one number", false, "30", Gap::None, 0,
       Line(30), "将在 30 秒后关机", Line(29), 32 * kSecond},
      {"a thread blocked for 10 s", false, "30", Gap::Blocked, 10 * kSecond, Line(30),
       "将在 30 秒后关机", Line(19), 32 * kSecond},
      {"a warned countdown blocked 40 s across its due moment warns afresh for its 32 s", false,
       "30", Gap::Blocked, 40 * kSecond, Line(30), "将在 30 秒后关机", Line(31), 74 * kSecond},
      {"a warned countdown asleep 40 s across its due moment warns afresh for its 32 s", false,
       "30", Gap::Sleep, 40 * kSecond, Line(31), "将在 31 秒后关机", Line(30), 73 * kSecond},
      {"a sleep of an hour across the due moment", false, "600", Gap::Sleep, kHour, Line(59),
       "将在 59 秒后关机", Line(58), kHour + 61 * kSecond},
      {"a sleep of an hour that ends before the due moment", false, "4200", Gap::Sleep, kHour,
       Line(600), "", Line(599), 4202 * kSecond},
      {"the clock set forward past the chosen time", true, "2", Gap::LocalTime, 3600, Line(59),
       "将在 59 秒后关机", Line(58), 61 * kSecond},
      {"the clock set back an hour", true, "2", Gap::LocalTime, -3600, Line(3720), "", Line(3719),
       3722 * kSecond},
      {"the clock set back an hour without the message", true, "2", Gap::LocalTimeSilently, -3600,
       Line(120), "", Line(3719), 3722 * kSecond},
      {"the clock set past the chosen time and back again", true, "2", Gap::LocalTimeThereAndBack,
       3600, Line(120), "", Line(119), 122 * kSecond},
      {"a resume message between ticks", false, "30", Gap::ResumeOnly, 500, Line(30),
       "将在 30 秒后关机", Line(29), 32 * kSecond},
      {"a postponed at-time schedule and a time-change message", true, "1",
       Gap::PostponeThenTimeChange, 0, Line(660), "", Line(659), 662 * kSecond},
      {"a postponed at-time schedule and a press in countdown mode", true, "1",
       Gap::PostponeThenCountdownPress, 0, Line(60), "", Line(659), 662 * kSecond},
      {"ticks posted by another program during a one-hour countdown", false, "3600",
       Gap::PostedTicks, 0, Line(3600), "", Line(3599), 3602 * kSecond},
  };
  for (const GapCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetScheduleState();
    PowerRequests().clear();
    Clocks clocks(MakeDateTime(2011, 2, 25, 10, 0, 0));
    const TimerControl timer = c.atTime ? TimerControl(AtTimeTimer) : TimerControl(CountdownTimer);
    std::optional<WarningVeto> veto;
    if (c.gap == Gap::WarningCannotLoad) {
      ASSERT_FALSE(IsWindowLoaded(WarningWindow));
      veto.emplace();
    }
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
      ExpectOneNumber();
    };

    tick();
    switch (c.gap) {
      case Gap::None: break;
      case Gap::Blocked:
        clocks.Pass(c.length);
        nextTick += c.length;
        break;
      case Gap::Sleep:
        SendToMainWindow(WM_POWERBROADCAST, PBT_APMSUSPEND);
        clocks.Pass(c.length);
        nextTick += c.length;
        SendToMainWindow(WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC);
        break;
      case Gap::LocalTime:
        clocks.SetLocalTimeApart(static_cast<int32_t>(c.length));
        SendToMainWindow(WM_TIMECHANGE, 0);
        break;
      case Gap::LocalTimeSilently: clocks.SetLocalTimeApart(static_cast<int32_t>(c.length)); break;
      case Gap::LocalTimeThereAndBack:
        clocks.SetLocalTimeApart(static_cast<int32_t>(c.length));
        SendToMainWindow(WM_TIMECHANGE, 0);
        clocks.SetLocalTimeApart(static_cast<int32_t>(-c.length));
        SendToMainWindow(WM_TIMECHANGE, 0);
        break;
      case Gap::ResumeOnly:
        clocks.Pass(c.length);
        SendToMainWindow(WM_POWERBROADCAST, PBT_APMRESUMESUSPEND);
        break;
      case Gap::PostponeThenTimeChange:
        Click(PostponeButton);
        SendToMainWindow(WM_TIMECHANGE, 0);
        break;
      case Gap::PostponeThenCountdownPress:
        Click(PostponeButton);
        ChooseMode(CountdownRadio);
        Type(CountEdit, "1");
        Select(UnitCombo, 0);  // 小时后
        Press();
        ASSERT_EQ(Period(CountdownTimer), 1000);
        break;
      case Gap::PostedTicks:
        for (int round = 0; round < 30; ++round) {
          for (WPARAM id = 1; id <= 64; ++id)
            PostMessageW(NativeWindow(MainWindow), WM_TIMER, id, 0);
        }
        ASSERT_TRUE(PumpUntilIdle());
        break;
      case Gap::WarningCannotLoad:
        while (clocks.SincePress() < kSecond + c.length) tick();
        break;
    }
    noteRequest();
    EXPECT_EQ(Text(RemainingEdit), c.lineAtGap);
    EXPECT_EQ(Warning(), c.warningAtGap);
    ExpectOneNumber();
    veto.reset();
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
  EXPECT_EQ(Target(ScheduleMode::AtTime), 120);  // still aimed where it was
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
