// The notices before the last minute on the real windows, through the real schedules: when
// NoticeWindow shows and what it says, how it shows (on top, without the focus, also with
// MainWindow in the tray), what its buttons do, the ways it closes, and its time on screen.
// The schedule clock moves one second before each tick, unless a test says otherwise.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/fields.h"
#include "app/forms/notice_window.h"
#include "app/notice.h"
#include "app/scheduler.h"
#include "main_window_support.h"
#include "ui/engine/window.h"
#include "ui_support.h"

namespace tamrivo::test {
namespace {

HWND NoticeHandle() { return NativeWindow(NoticeWindow); }

// The notice's line while it is shown, GBK; "" while it is not.
std::string Notice() {
  if (!IsWindowLoaded(NoticeWindow) || !IsShown(NoticeWindow)) return "";
  return Bytes(LabelText(NoticeWindow, NoticeLine));
}

int32_t NoticePeriod() { return GetControlProperty(NoticeWindow, NoticeTimer, kPeriod); }

// One second on both clocks, then a tick of each running timer.
void Second() {
  PassSecond();
  for (TimerControl timer : {TimerControl(CountdownTimer), TimerControl(AtTimeTimer)}) {
    if (Period(timer) != 0) Tick(timer);
  }
}

// Both clocks move on without a tick, as while the thread waited for something else.
void PassSeconds(int32_t seconds) {
  for (int32_t i = 0; i < seconds; ++i) PassSecond();
}

constexpr int32_t kMinutesItem = 1, kSecondsItem = 2;  // of UnitCombo

void StartCountdown(const char* amount, int32_t unit = kSecondsItem) {
  ChooseMode(CountdownRadio);
  Type(CountEdit, amount);
  Select(UnitCombo, unit);
  Press();
}

void Click(NoticeWindowControl button) {
  SendMessageW(ControlWindow(NoticeWindow, button), BM_CLICK, 0, 0);
}

// What takes a notice away: a button, a close request, a key or a tick.
struct WayToClose {
  const char* way;
  std::function<void()> close;
};

using NoticeTest = MainWindowTest;

// A countdown of 31 minutes from 10:00:00 aims at 10:31:01 (the amount and a second), and its
// line shows 1861 - k seconds k seconds after the press. Each notice replaces the one before,
// names the action selected when it comes, and runs its timer; the warning takes its place.
TEST_F(NoticeTest, ComesAtEachMarkNamingTheActionSelectedThenAndGivesWayToTheWarning) {
  SetShown(MainWindow, false);  // in the tray
  StartCountdown("31", kMinutesItem);
  struct Change {
    int32_t second;
    std::string notice;
    int32_t period;
    bool operator==(const Change&) const = default;
  };
  std::vector<Change> changes;
  std::string shown = Notice();
  for (int32_t second = 1; second <= 1801; ++second) {
    if (second == 1000) Select(ActionCombo, 3);  // 休眠
    Second();
    if (Notice() != shown) {
      shown = Notice();
      changes.push_back({second, shown, NoticePeriod()});
    }
  }
  const std::vector<Change> expected = {
      {61, "将在 30 分钟后关机（10:31）", 15000},
      {1261, "将在 10 分钟后休眠（10:31）", 15000},
      {1561, "将在 5 分钟后休眠（10:31）", 15000},
      {1801, "", 0},
  };
  ASSERT_EQ(changes.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(changes[i].second, expected[i].second) << i;
    EXPECT_EQ(changes[i].notice, expected[i].notice) << i;
    EXPECT_EQ(changes[i].period, expected[i].period) << i;
  }
  EXPECT_EQ(Warning(), "将在 60 秒后休眠");
  EXPECT_FALSE(IsWindowVisible(NativeWindow(MainWindow)));
}

TEST_F(NoticeTest, ShowsOnTopByTheNotificationAreaWithoutTakingTheFocusAlsoWhenReplaced) {
  Activate(MainWindow);
  StartCountdown("601");
  Second();
  const int32_t focused = FocusedControl(MainWindow);
  ASSERT_GE(focused, 0);
  Second();  // 600 left
  HWND notice = NoticeHandle();
  ASSERT_TRUE(notice);
  ExpectShownInTheCornerWithoutTheFocus(notice, focused);
  EXPECT_EQ(Notice(), "将在 10 分钟后关机（10:10）");
  EXPECT_EQ(Bytes(GetControlProperty(NoticeWindow, kText)), "Tamrivo 通知");
  EXPECT_FALSE(GetWindowLongPtrW(notice, GWL_EXSTYLE) & WS_EX_APPWINDOW);
  EXPECT_TRUE(GetWindowLongPtrW(notice, GWL_STYLE) & WS_SYSMENU) << "no close box";

  for (int32_t i = 0; i < 300; ++i) Second();
  EXPECT_EQ(Notice(), "将在 5 分钟后关机（10:10）");
  ExpectShownInTheCornerWithoutTheFocus(notice, focused);
}

// With both modes running the notice speaks for the one that crossed a mark; 取消定时 stops that
// one as a stop press does, and leaves the other running.
TEST_F(NoticeTest, CancelStopsTheScheduleItSpeaksForAndNoOther) {
  StartCountdown("301");
  ChooseMode(AtTimeRadio);
  Type(HourEdit, "10");
  Type(MinuteEdit, "29");  // 1740 s from the clock's 10:00:00: below the 30-minute mark
  Press();
  Second();
  Second();
  EXPECT_EQ(Notice(), "将在 5 分钟后关机（10:05）");
  EXPECT_EQ(CurrentSchedules().Noticed(), ScheduleMode::Countdown);

  Click(NoticeCancelButton);
  EXPECT_EQ(Notice(), "");
  EXPECT_EQ(NoticePeriod(), 0);
  EXPECT_EQ(Period(CountdownTimer), 0);
  EXPECT_EQ(Period(AtTimeTimer), 1000);
  for (int32_t i = 0; i < 400; ++i) Second();
  EXPECT_TRUE(PowerRequests().empty()) << "the countdown acted after its cancel";
  EXPECT_EQ(Period(AtTimeTimer), 1000);
  EXPECT_EQ(Notice(), "");
}

// 推迟10分钟 moves the action ten minutes later, as the warning's does; the line shows ten
// minutes more at the next tick, and the 10-minute notice comes again when the line comes back
// to it, enabled although a message box had left its window disabled.
TEST_F(NoticeTest, PostponeMovesTheActionTenMinutesAndTheNoticeComesAgainAtTheNextMark) {
  StartCountdown("301");
  Second();
  Second();
  ASSERT_EQ(Notice(), "将在 5 分钟后关机（10:05）");
  Click(NoticePostponeButton);
  EXPECT_EQ(Notice(), "");
  EXPECT_EQ(NoticePeriod(), 0);
  EXPECT_EQ(Target(ScheduleMode::Countdown), 901);
  Second();
  EXPECT_EQ(Text(RemainingEdit), Line(899));

  EnableWindow(NoticeHandle(), FALSE);
  int32_t second = 3;
  for (; Notice().empty() && second < 700; ++second) Second();
  EXPECT_EQ(second, 302) << "the notice came back after " << second << " s";
  EXPECT_EQ(Notice(), "将在 10 分钟后关机（10:15）");
  EXPECT_TRUE(IsWindowEnabled(NoticeHandle()));
  EXPECT_TRUE(PowerRequests().empty());
}

// However it is closed, the notice goes, the schedule runs on, and the mark it came at gives
// no second one: the next thing to show is the last warning.
TEST_F(NoticeTest, EveryWayOfClosingItTakesItAwayAndItsMarkGivesNoSecondNotice) {
  const WayToClose ways[] = {
      {"关闭", [] { Click(NoticeCloseButton); }},
      {"the close box",
       [] {
         PostMessageW(NoticeHandle(), WM_SYSCOMMAND, SC_CLOSE, 0);
         PumpUntilIdle();
       }},
      {"Esc",
       [] {
         Activate(NoticeWindow);
         PressKeys({VK_ESCAPE});
       }},
      {"its time on screen over", [] { RaiseEvent(NoticeWindow, NoticeTimer, kTick); }},
  };
  for (const WayToClose& way : ways) {
    SCOPED_TRACE(way.way);
    if (Period(CountdownTimer) != 0) Press();  // stops the last row's countdown
    SetClock(2011, 2, 25, 10, 0, 0);
    StartCountdown("301");
    Second();
    Second();
    ASSERT_EQ(Notice(), "将在 5 分钟后关机（10:05）") << "no notice to close";
    way.close();
    EXPECT_EQ(Notice(), "");
    EXPECT_TRUE(IsWindowLoaded(NoticeWindow)) << "kept for the next notice";
    EXPECT_EQ(NoticePeriod(), 0);
    EXPECT_EQ(Period(CountdownTimer), 1000);
    std::string notices;
    for (int32_t i = 0; i < 240 && Warning().empty(); ++i) {
      Second();
      notices += Notice();
    }
    EXPECT_EQ(notices, "");
    EXPECT_EQ(Warning(), "将在 60 秒后关机");
  }
}

// A command let in while a notice was being shown can replace every schedule before they learn
// of the notice. Such a notice speaks for none: each of its buttons, and its time, only take it
// away, and nothing starts or stops.
TEST_F(NoticeTest, ANoticeTheSchedulesNeverKnewOfGoesAtEachOfItsButtons) {
  const WayToClose ways[] = {
      {"取消定时", [] { Click(NoticeCancelButton); }},
      {"推迟10分钟", [] { Click(NoticePostponeButton); }},
      {"关闭", [] { Click(NoticeCloseButton); }},
      {"its time on screen over", [] { RaiseEvent(NoticeWindow, NoticeTimer, kTick); }},
  };
  for (const WayToClose& way : ways) {
    SCOPED_TRACE(way.way);
    ASSERT_TRUE(ShowNotice(300));
    ASSERT_EQ(Notice(), "将在 5 分钟后关机（10:05）");
    way.close();
    EXPECT_EQ(Notice(), "");
    EXPECT_EQ(NoticePeriod(), 0);
    EXPECT_EQ(Period(CountdownTimer), 0);
    EXPECT_EQ(Text(RemainingEdit), "定时器已停止");
  }
}

// Real time: the notice closes 15 seconds after the latest notice, also when that one replaced
// another shown 9 seconds before. (The schedule clock stands still meanwhile: the countdown's
// real ticks change nothing.)
TEST_F(NoticeTest, ClosesByItselfFifteenSecondsAfterTheLatestNotice) {
  StartCountdown("31", kMinutesItem);
  PassSeconds(61);
  Tick(CountdownTimer);
  ASSERT_EQ(Notice(), "将在 30 分钟后关机（10:31）");
  EXPECT_FALSE(PumpMessagesUntil([] { return Notice().empty(); }, 9.0))
      << "closed within 9 s of the notice";

  PassSeconds(1200);
  Tick(CountdownTimer);
  const double replaced = MonotonicSeconds();
  ASSERT_EQ(Notice(), "将在 10 分钟后关机（10:31）");
  ASSERT_TRUE(PumpMessagesUntil([] { return Notice().empty(); }, 60.0))
      << "still up 60 s after the notice";
  EXPECT_GE(MonotonicSeconds() - replaced, 14.0)
      << "it closed 15 s after the first notice, not after the one that replaced it";
  EXPECT_EQ(NoticePeriod(), 0);
  EXPECT_EQ(Period(CountdownTimer), 1000);
  EXPECT_FALSE(CurrentSchedules().Noticed());
}

// Asked first whether the session may end, the notice lets the question go on to MainWindow,
// as the warning does: a refusal of its own would end the question there, without the
// program's message.
TEST_F(NoticeTest, ASessionEndAskedOfTheNoticeGoesOnToMainWindow) {
  StartCountdown("301");
  Second();
  Second();
  ASSERT_TRUE(NoticeHandle());
  EXPECT_EQ(SendMessageW(NoticeHandle(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
  EXPECT_EQ(Notice(), "将在 5 分钟后关机（10:05）");
  EXPECT_EQ(Period(CountdownTimer), 1000);
}

}  // namespace
}  // namespace tamrivo::test
