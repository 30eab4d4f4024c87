#include "main_window_support.h"

#include <algorithm>

#include "app/forms/warning_window.h"
#include "app/scheduler.h"
#include "services/datetime.h"
#include "system/power_calls.h"
#include "system/schedule_clock.h"
#include "ui/engine/message_loop.h"
#include "ui/engine/window.h"
#include "ui_support.h"

namespace tamrivo::test {
namespace {

std::vector<PowerRequest> g_requests;
DateTimeFields g_now;

BOOL WINAPI AnswerNtFamily(LPOSVERSIONINFOA info) {
  info->dwPlatformId = VER_PLATFORM_WIN32_NT;
  return TRUE;
}
BOOL WINAPI OpenNoToken(HANDLE, DWORD, PHANDLE token) {
  *token = reinterpret_cast<HANDLE>(0x5eed);  // never used as a real handle
  return TRUE;
}
BOOL WINAPI LookUpNothing(LPCSTR, LPCSTR, PLUID luid) {
  *luid = {};
  return TRUE;
}
BOOL WINAPI AdjustNothing(HANDLE, BOOL, PTOKEN_PRIVILEGES, DWORD, PTOKEN_PRIVILEGES, PDWORD) {
  return TRUE;
}
DWORD WINAPI NoError() { return ERROR_SUCCESS; }
BOOL WINAPI CloseNothing(HANDLE) { return TRUE; }

BOOL WINAPI RecordExitWindows(UINT flags, DWORD) {
  g_requests.push_back({.kind = PowerRequest::Kind::ExitWindows, .flags = flags});
  return TRUE;
}
BOOL WINAPI RecordPowerState(BOOL suspend, BOOL force) {
  g_requests.push_back(
      {.kind = PowerRequest::Kind::SystemPowerState, .suspend = suspend, .force = force});
  return TRUE;
}

void ReadTestClock(DateTimeFields* now) { *now = g_now; }
uint32_t NoUptime() { return 0; }

// Far from 0, as a computer's uptime is: nothing may take the start for the zero point.
constexpr uint64_t kScheduleClockStart = 123456789;
uint64_t g_scheduleMilliseconds = kScheduleClockStart;
uint64_t ReadTestScheduleClock() { return g_scheduleMilliseconds; }

}  // namespace

void InstallRecordingPowerCalls() { SetPowerCalls(RecordingPowerCalls()); }

PowerCalls RecordingPowerCalls() {
  return PowerCalls{
      .getVersionExA = AnswerNtFamily,
      .openProcessToken = OpenNoToken,
      .lookupPrivilegeValueA = LookUpNothing,
      .adjustTokenPrivileges = AdjustNothing,
      .getLastError = NoError,
      .exitWindowsEx = RecordExitWindows,
      .setSystemPowerState = RecordPowerState,
      .closeHandle = CloseNothing,
  };
}

std::vector<PowerRequest>& PowerRequests() { return g_requests; }

std::vector<std::string> DescribedPowerRequests() {
  std::vector<std::string> described;
  for (const PowerRequest& request : g_requests) {
    if (request.kind == PowerRequest::Kind::ExitWindows) {
      described.push_back("ExitWindowsEx " + std::to_string(request.flags));
    } else {
      described.push_back("SetSystemPowerState " + std::to_string(request.suspend) + " " +
                          std::to_string(request.force));
    }
  }
  return described;
}

void SetClock(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
              int32_t second) {
  g_now = {
      .year = year, .month = month, .day = day, .hour = hour, .minute = minute, .second = second};
}

void MoveScheduleClock(int64_t milliseconds) {
  g_scheduleMilliseconds += static_cast<uint64_t>(milliseconds);
}

void UseSystemScheduleClock() { SetScheduleClock({nullptr}); }

double MonotonicSeconds() {
  LARGE_INTEGER frequency, now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

bool PumpMessagesUntil(const std::function<bool()>& done, double limitSeconds) {
  const double deadline = MonotonicSeconds() + limitSeconds;
  while (!done()) {
    const double left = deadline - MonotonicSeconds();
    if (left <= 0) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::min(left, 0.02) * 1000),
                              QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      DispatchLoopMessage(message);
      if (done()) return true;
    }
  }
  return true;
}

void UseTestClocks() {
  SetLocalClock({ReadTestClock, NoUptime});
  SetClock(2011, 2, 25, 10, 0, 0);
  g_scheduleMilliseconds = kScheduleClockStart;
  SetScheduleClock({ReadTestScheduleClock});
}

void MainWindowTest::SetUp() {
  UseTestClocks();
  ResetScheduleState();
  g_requests.clear();
  ASSERT_TRUE(LoadWindow(MainWindow));
}

void MainWindowTest::TearDown() {
  if (!IsWindowLoaded(MainWindow)) return;
  RequestDestroy(MainWindow);
  EXPECT_TRUE(PumpMessagesUntil([] { return !IsWindowLoaded(MainWindow); }, 5.0));
}

void ActiveMainWindowTest::SetUp() {
  ASSERT_TRUE(LoadWindow(MainWindow));
  Activate(MainWindow);
}

void ActiveMainWindowTest::TearDown() { Unload(MainWindow); }

std::string Warning() {
  if (!IsWindowLoaded(WarningWindow) || !GetControlProperty(WarningWindow, kVisible)) return "";
  return std::string(GetControlProperty(WarningWindow, WarningLine, kCaption).view());
}

void ExpectShownInTheCornerWithoutTheFocus(HWND window, int32_t focused) {
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(GetForegroundWindow(), NativeWindow(MainWindow)) << "it took the activation";
  EXPECT_EQ(FocusedControl(MainWindow), focused);
  EXPECT_TRUE(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_EQ(GetWindow(window, GW_OWNER), NativeWindow(MainWindow));
  RECT place{}, work{};
  GetWindowRect(window, &place);
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_EQ(place.right, work.right);
  EXPECT_EQ(place.bottom, work.bottom);
}

std::string Line(int32_t seconds) {
  return "剩余时间:" + std::to_string(seconds / 3600) + "小时" +
         std::to_string(seconds % 3600 / 60) + "分" + std::to_string(seconds % 60) + "秒";
}

std::string Text(EditBoxControl edit) {
  return std::string(GetControlProperty(MainWindow, edit, kText).view());
}

std::string Caption() {
  return std::string(GetControlProperty(MainWindow, StartStopButton, kButtonCaption).view());
}

int32_t Period(TimerControl timer) { return GetControlProperty(MainWindow, timer, kPeriod); }

bool Disabled(AnyControl control) { return GetControlProperty(MainWindow, control, kDisabled); }

void Type(EditBoxControl edit, const char* text) {
  SetControlProperty(MainWindow, edit, kText, text);
}

void Select(ComboBoxControl combo, int32_t index) {
  SetControlProperty(MainWindow, combo, kSelection, index);
}

void ChooseMode(RadioButtonControl radio) {
  SetControlProperty(MainWindow, CountdownRadio, kChecked, radio == CountdownRadio);
  SetControlProperty(MainWindow, AtTimeRadio, kChecked, radio == AtTimeRadio);
  RaiseEvent(MainWindow, radio.index(), kClicked);
}

void Press() { RaiseEvent(MainWindow, StartStopButton, kClicked); }

void Tick(TimerControl timer) { RaiseEvent(MainWindow, timer.index(), kTick); }

void PassSecond() {
  MoveScheduleClock(1000);
  const DateTime now =
      MakeDateTime(g_now.year, g_now.month, g_now.day, g_now.hour, g_now.minute, g_now.second);
  const DateTimeFields later = SplitDateTime({now.days + 1.0 / 86400.0});
  SetClock(later.year, later.month, later.day, later.hour, later.minute, later.second);
}

void TickOnTime(TimerControl timer) {
  PassSecond();
  Tick(timer);
}

int32_t Target(ScheduleMode mode) {
  const std::optional<Schedule>& schedule = CurrentSchedules().Of(mode);
  EXPECT_TRUE(schedule.has_value()) << "the mode does not run";
  return schedule ? static_cast<int32_t>(schedule->length - 2) : 0;
}

void Step(MainWindowControl spinner, int32_t direction) {
  RaiseEvent(MainWindow, spinner, kPressed, direction);
}

}  // namespace tamrivo::test
