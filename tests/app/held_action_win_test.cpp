// A due action while another user's session is active, on the real MainWindow and WarningWindow:
// the forced actions wait with the line and the warning saying why, and go ahead only after a
// fresh minute of warning once the other user has left; a log-off ends only our own session and
// is never held. The sessions come from a reader that the test sets; the schedule clock moves one
// second before each tick; power requests are recorded, never made.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/forms/warning_window.h"
#include "app/scheduler.h"
#include "main_window_support.h"
#include "system/power.h"
#include "system/user_sessions.h"
#include "ui/engine/window.h"
#include "ui_support.h"

namespace tamrivo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr char kHeldLine[] = "其他用户正在使用，暂缓执行";

// Ours is session 1 (ann); ben's session 2 is active while g_benActive holds, gone otherwise.
bool g_benActive = false;
Sessions ReadTestSessions() {
  Sessions read{.known = true, .own = 1, .sessions = {{.id = 1, .active = true, .user = L"ann"}}};
  if (g_benActive) read.sessions.push_back({.id = 2, .active = true, .user = L"ben"});
  return read;
}

// A countdown of `seconds` with the action at `actionIndex` of ActionCombo.
void StartCountdown(int32_t seconds, int32_t actionIndex) {
  ChooseMode(CountdownRadio);
  Type(CountEdit, std::to_string(seconds).c_str());
  Select(UnitCombo, 2);  // 秒后
  Select(ActionCombo, actionIndex);
  Press();
}

class HeldActionTest : public MainWindowTest {
 protected:
  void SetUp() override {
    g_benActive = true;
    MainWindowTest::SetUp();
  }

 private:
  ScopedSessionReader sessions_{ReadTestSessions};
};

TEST_F(HeldActionTest, AShutDownWaitsWhileAnotherUserIsActiveThenForAFreshMinuteOfWarning) {
  StartCountdown(60, 0);  // 关机, due at the 62nd tick
  for (int32_t tick = 1; tick <= 61; ++tick) TickOnTime(CountdownTimer);
  ASSERT_EQ(Text(RemainingEdit), Line(0));
  ASSERT_EQ(Warning(), "将在 0 秒后关机");

  // Due, and held: at its moment and for as long as ben's session stays active, longer than
  // the warning's minute.
  for (int32_t tick = 62; tick <= 62 + 90; ++tick) {
    TickOnTime(CountdownTimer);
    ASSERT_THAT(DescribedPowerRequests(), IsEmpty()) << "tick " << tick;
    ASSERT_EQ(Text(RemainingEdit), kHeldLine) << "tick " << tick;
    ASSERT_EQ(Warning(), "其他用户正在使用，暂缓关机") << "tick " << tick;
  }
  EXPECT_EQ(Period(CountdownTimer), 1000) << "the held schedule stopped looking";
  std::vector<ScheduleReport> reports = ReportSchedules();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].action, kShutDown);
  EXPECT_TRUE(reports[0].held);
  EXPECT_TRUE(reports[0].warning);

  // Ben leaves: the warning shows a number again and counts a whole minute from this look,
  // whatever time it was up while the action was held.
  g_benActive = false;
  TickOnTime(CountdownTimer);
  EXPECT_THAT(DescribedPowerRequests(), IsEmpty()) << "acted as soon as the hold ended";
  EXPECT_EQ(Warning(), "将在 59 秒后关机");
  EXPECT_EQ(Text(RemainingEdit), Line(59));
  reports = ReportSchedules();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_FALSE(reports[0].held);
  EXPECT_TRUE(reports[0].warning);

  int32_t seconds = 0;
  while (PowerRequests().empty() && seconds < 200) {
    TickOnTime(CountdownTimer);
    ++seconds;
  }
  EXPECT_EQ(seconds, 60) << "acted " << seconds << " s after the hold ended";
  for (int32_t tick = 0; tick < 5; ++tick) TickOnTime(CountdownTimer);
  EXPECT_THAT(DescribedPowerRequests(), ElementsAre("ExitWindowsEx 12"));  // 关机, forced
  EXPECT_EQ(Warning(), "");
}

// Every action of ActionCombo at its moment with ben's session active: the four that end the
// whole computer's work wait and say so; a log-off, which ends only ours, goes ahead.
TEST_F(HeldActionTest, OnlyALogOffGoesAheadWhileAnotherUserIsActive) {
  struct Case {
    int32_t actionIndex;
    const char* warning;                // at the moment and after it
    std::vector<std::string> requests;  // after the moment
  };
  const Case cases[] = {
      {0, "其他用户正在使用，暂缓关机", {}}, {1, "其他用户正在使用，暂缓重启", {}},
      {2, "", {"ExitWindowsEx 4"}},  // 注销, forced
      {3, "其他用户正在使用，暂缓休眠", {}}, {4, "其他用户正在使用，暂缓冬眠", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("action " + std::to_string(c.actionIndex));
    PowerRequests().clear();
    StartCountdown(3, c.actionIndex);  // due at the 5th tick
    for (int32_t tick = 1; tick <= 4; ++tick) TickOnTime(CountdownTimer);
    EXPECT_THAT(DescribedPowerRequests(), IsEmpty());
    for (int32_t tick = 5; tick <= 8; ++tick) TickOnTime(CountdownTimer);
    EXPECT_EQ(Warning(), c.warning);
    EXPECT_EQ(DescribedPowerRequests(), c.requests);
    const std::vector<ScheduleReport> reports = ReportSchedules();
    EXPECT_EQ(!reports.empty() && reports[0].held, c.requests.empty());
    // Back to no schedule and no warning for the next row.
    if (Period(CountdownTimer) != 0) {
      SendMessageW(ControlWindow(WarningWindow, CancelButton), BM_CLICK, 0, 0);
      ASSERT_EQ(Period(CountdownTimer), 0);
    }
    ResetScheduleState();
    ASSERT_EQ(Warning(), "");
  }
}

}  // namespace
}  // namespace tamrivo::test
