// The schedule of the finished program against another program's messages: timer ticks posted
// with every id a timer of ours could have take no time off a running countdown.
#include <cmath>

#include "program_fixture.h"

namespace tamrivo::e2e {
namespace {

using ScheduleTest = ProgramTest;

TEST_F(ScheduleTest, TicksPostedByAnotherProgramTakeNoTimeOffAOneHourCountdown) {
  PickItem(Control(UnitCombo), 0);  // 小时后
  SendMessageW(Control(CountEdit), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"1"));
  const double pressed = UnixSeconds();
  SendMessageW(Control(StartStopButton), BM_CLICK, 0, 0);
  ASSERT_EQ(TextOf(Control(StartStopButton)), L"停止定时器(&D)");
  // The first real tick, a second after the press, shows the line.
  ASSERT_TRUE(
      WaitUntil([&] { return RemainingSeconds(TextOf(Control(RemainingEdit))) > 0; }, 20000))
      << TextOf(Control(RemainingEdit));

  for (int round = 0; round < 30; ++round) {
    for (WPARAM id = 1; id <= 64; ++id) PostMessageW(window_, WM_TIMER, id, 0);
  }
  ASSERT_TRUE(WaitForPostedMessages(Control(CountEdit))) << "the posted ticks were not handled";
  const int shown = RemainingSeconds(TextOf(Control(RemainingEdit)));
  const double since = UnixSeconds() - pressed;
  // On time, a look t seconds after the press shows 3601 - floor(t); a second either way for
  // the reading here. Each posted tick that counted would have taken one more off.
  const int byTheClock = 3601 - static_cast<int>(std::floor(since));
  EXPECT_LE(std::abs(shown - byTheClock), 1) << shown << " shown " << since << " s after the press";
  EXPECT_TRUE(app_.Running());
}

}  // namespace
}  // namespace tamrivo::e2e
