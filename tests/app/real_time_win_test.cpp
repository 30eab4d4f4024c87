// A countdown on real Windows timers, dispatched by a real message loop: the one test here that
// waits for time to pass. The power request is recorded, not made. How late the action comes
// is the benchmark's figure; this test checks what happens, in which order, and how often.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "main_window_support.h"

namespace tamrivo::test {
namespace {

class RealTimeTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    UseSystemScheduleClock();
  }
};

// Ticks of a thread timer of the test's own.
int g_referenceTicks = 0;
void CALLBACK CountReferenceTick(HWND, UINT, UINT_PTR, DWORD) { ++g_referenceTicks; }

// Two seconds: ticks at about 1, 2 and 3 s show 2, 1 and 0 seconds left; the next tick
// requests the action and stops the timer.
TEST_F(RealTimeTest, TwoSecondCountdownShowsItsSecondsInOrderThenLogsOffOnce) {
  Type(CountEdit, "2");
  Select(UnitCombo, 2);    // 秒后
  Select(ActionCombo, 2);  // 注销

  std::vector<std::string> lines = {Text(RemainingEdit)};
  auto keepLine = [&] {
    std::string line = Text(RemainingEdit);
    if (line != lines.back()) lines.push_back(line);
  };
  Press();
  ASSERT_TRUE(PumpMessagesUntil(
      [&] {
        keepLine();
        return !PowerRequests().empty();
      },
      30.0))
      << "no power request";

  // The loop goes on until a timer of the same period, started only now, has ticked twice:
  // a countdown timer that still ran would have ticked before it each time.
  g_referenceTicks = 0;
  const UINT_PTR reference = SetTimer(nullptr, 0, 1000, CountReferenceTick);
  ASSERT_NE(reference, 0u);
  const bool ticked = PumpMessagesUntil(
      [&] {
        keepLine();
        return g_referenceTicks >= 2;
      },
      30.0);
  KillTimer(nullptr, reference);
  ASSERT_TRUE(ticked) << "the reference timer did not tick";

  ASSERT_EQ(PowerRequests().size(), 1u);
  EXPECT_EQ(PowerRequests()[0].kind, PowerRequest::Kind::ExitWindows);
  EXPECT_EQ(PowerRequests()[0].flags, static_cast<UINT>(EWX_LOGOFF | EWX_FORCE));
  EXPECT_EQ(Period(CountdownTimer), 0);
  // Ticks on time show 2, 1 and 0 seconds left. A tick that comes late shows the time left by
  // the clock and skips what it missed; nothing shows twice or out of order. Only a first tick
  // three seconds late, past the due moment, could leave no line at all.
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "定时器已停止");
  const std::vector<std::string> countdown = {Line(2), Line(1), Line(0)};
  auto next = countdown.begin();
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const auto shown = std::find(next, countdown.end(), lines[i]);
    EXPECT_NE(shown, countdown.end())
        << "line " << i << " \"" << lines[i] << "\" is not the next countdown line, or shows again";
    if (shown != countdown.end()) next = shown + 1;
  }
  EXPECT_GE(lines.size(), 2u) << "no countdown line was shown";
}

}  // namespace
}  // namespace tamrivo::test
