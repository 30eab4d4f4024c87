// What the handler tests share: the real MainWindow loaded from its form, a clock the test
// sets, and the power requests recorded instead of made.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/forms/main_window.h"
#include "services/schedules.h"
#include "system/power_calls.h"

namespace tamrivo::test {

struct PowerRequest {
  enum class Kind { ExitWindows, SystemPowerState };
  Kind kind;
  UINT flags = 0;    // ExitWindowsEx
  BOOL suspend = 0;  // SetSystemPowerState
  BOOL force = 0;
};

// Replaces the Windows power calls for the whole test program: every request is recorded and
// answered as accepted, the shut-down privilege as granted. main() installs it before any test.
void InstallRecordingPowerCalls();
// That table, for a test that answers one of the calls its own way.
PowerCalls RecordingPowerCalls();
// The requests since the last clear, in order.
std::vector<PowerRequest>& PowerRequests();
// The same as the calls read: "ExitWindowsEx 12", "SetSystemPowerState 1 1".
std::vector<std::string> DescribedPowerRequests();

// Seconds on a monotonic clock. (<chrono> is kept out: under the GBK execution character set
// its C++20 unit texts do not compile.)
double MonotonicSeconds();

// The local clock every test sees, to the second.
void SetClock(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
              int32_t second);

// The clocks every MainWindowTest sees, installed: the local clock at 2011-02-25 10:00:00 and
// the schedule clock, both standing still until the test moves them.
void UseTestClocks();

// The schedule clock every MainWindowTest sees: it stands still until the test moves it on
// (milliseconds); a test of real timers puts the system's own back.
void MoveScheduleClock(int64_t milliseconds);
void UseSystemScheduleClock();

// Dispatches the thread's messages until the predicate holds or the time is up; true when it
// held. Real timers tick only while messages are dispatched.
bool PumpMessagesUntil(const std::function<bool()>& done, double limitSeconds);

// A fresh MainWindow for each test, with the schedule state and the power record cleared, the
// clock at 2011-02-25 10:00:00 and the schedule clock standing still.
class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// MainWindow as the program loads it, active, for the tests that press its keys or read it
// from the screen.
class ActiveMainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// The last warning's line while it is shown, GBK; "" while it is not.
std::string Warning();

// Checks a window by the notification area (the last warning, a notice) as it is shown: visible,
// above the windows that are not always on top, owned by MainWindow, in the bottom right corner
// of the work area, and without the activation or the focus, which stay where `focused` (a
// control of MainWindow) had them.
void ExpectShownInTheCornerWithoutTheFocus(HWND window, int32_t focused);

// The remaining-time line for a number of seconds, GBK like the program's.
std::string Line(int32_t seconds);

// Reading and driving MainWindow's controls through the window layer.
std::string Text(EditBoxControl edit);  // GBK
std::string Caption();                  // of StartStopButton
int32_t Period(TimerControl timer);
bool Disabled(AnyControl control);
void Type(EditBoxControl edit, const char* text);  // a write: the field's rule runs
void Select(ComboBoxControl combo, int32_t index);
// Checks the radio, clears the other and raises its clicked event, as a click does.
void ChooseMode(RadioButtonControl radio);
void Press();  // StartStopButton clicked
// One tick, raised by the test, with the clocks as they stand: a schedule looks and changes
// nothing unless the clocks have moved.
void Tick(TimerControl timer);
// One second passes on the schedule clock and on the local clock alike.
void PassSecond();
// A tick on time: a second passes, then the timer ticks.
void TickOnTime(TimerControl timer);
// The seconds that the running schedule of a mode was aimed at from its start, with its
// postponements: the amount of a countdown, or the seconds from the press to the clock time.
int32_t Target(ScheduleMode mode);
void Step(MainWindowControl spinner, int32_t direction);

}  // namespace tamrivo::test
