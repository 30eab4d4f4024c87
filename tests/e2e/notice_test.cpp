// The notices of the finished program, driven from outside with schedules given on the command
// line: the 5-minute notice of a countdown a little longer than that, what it says, that it
// leaves the activation and the focus alone and closes by itself, that its 取消定时 stops the
// schedule, and that a countdown shorter than every mark gives none. Every test cancels its
// schedule long before the action would come.
#include <string>

#include <optional>

#include "program_fixture.h"

#include "app/forms/notice_window.h"

namespace tamrivo::e2e {
namespace {

constexpr wchar_t kNoticeTitle[] = L"Tamrivo 通知";

// Minutes since midnight on the local clock, `seconds` from now.
int MinuteOfDayIn(int seconds) {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return ((now.wHour * 3600 + now.wMinute * 60 + now.wSecond + seconds) / 60) % 1440;
}

// The HH:MM at the end of a notice's line, "将在 5 分钟后休眠（23:05）", as minutes since
// midnight; -1 when there is none.
int NoticeMinuteOfDay(const std::wstring& line) {
  const std::size_t open = line.rfind(L'（');
  if (open == std::wstring::npos || line.size() != open + 7 || line.back() != L'）') return -1;
  const std::wstring time = line.substr(open + 1, 5);
  if (time[2] != L':') return -1;
  for (std::size_t i : {0u, 1u, 3u, 4u}) {
    if (time[i] < L'0' || time[i] > L'9') return -1;
  }
  return std::stoi(time.substr(0, 2)) * 60 + std::stoi(time.substr(3, 2));
}

class NoticeTest : public ProgramTest {
 protected:
  // Nothing that a test started may act, whatever became of the test.
  void TearDown() override {
    if (app_.Running()) Start(L"cancel");
    ProgramTest::TearDown();
  }

  HWND Notice() const { return FindProcessWindow(app_.id(), nullptr, kNoticeTitle); }
  std::wstring Line() const { return TextOf(Control(RemainingEdit)); }
};

// A countdown of 305 s shows 300 six seconds after it starts: the 5-minute mark.
TEST_F(NoticeTest, FiveMinutesBeforeItNamesTheActionAndItsTimeTakesNoFocusAndClosesItself) {
  SetForegroundWindow(window_);
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == window_; }));
  const HWND focused = FocusOf(window_);
  const ULONGLONG started = GetTickCount64();
  ASSERT_EQ(Start(L"standby in 305s"), std::optional<DWORD>(0));
  HWND notice = WaitForWindow(kNoticeTitle, 15000);
  ASSERT_TRUE(notice) << "no notice within 15 s: " << Line();
  const ULONGLONG shown = GetTickCount64();
  EXPECT_GE(shown - started, 5000u) << "a notice before the line came to 5 minutes";

  const std::wstring line = TextOf(FindControl(notice, NoticeLine));
  EXPECT_TRUE(line.starts_with(L"将在 5 分钟后休眠（")) << line;
  // The action comes about 300 s after the notice, and the line names its minute: that of now
  // and 300 s, or the next, when the minute turned between the program's look and this one.
  const int minute = NoticeMinuteOfDay(line);
  const int expected = MinuteOfDayIn(300);
  EXPECT_TRUE(minute == expected || (minute + 1) % 1440 == expected) << line;
  EXPECT_TRUE(GetWindowLongPtrW(notice, GWL_EXSTYLE) & WS_EX_TOPMOST);
  // Painted once more: the program has handled everything its showing set going.
  ASSERT_TRUE(WaitForPaint(notice)) << "the notice was not painted again";
  EXPECT_EQ(GetForegroundWindow(), window_) << "the notice took the activation";
  EXPECT_EQ(FocusOf(window_), focused) << "the notice took the focus";

  // status tells of the schedule alone: a notice is no warning.
  const std::optional<std::string> status = ReadThroughPipe(L"status", 20000);
  ASSERT_TRUE(status);
  EXPECT_TRUE(status->starts_with("standby in ")) << *status;
  EXPECT_EQ(status->find("warning"), std::string::npos) << *status;

  EXPECT_TRUE(WaitUntil([&] { return !Notice(); }, 20000)) << "still up 20 s after it came";
  EXPECT_GE(GetTickCount64() - shown, 10000u) << "it closed long before its 15 seconds";
  EXPECT_EQ(TextOf(Control(StartStopButton)), L"停止定时器(&D)") << "the schedule stopped";
  EXPECT_EQ(Start(L"cancel"), std::optional<DWORD>(0));
}

TEST_F(NoticeTest, ItsCancelStopsTheSchedule) {
  ASSERT_EQ(Start(L"standby in 305s"), std::optional<DWORD>(0));
  HWND notice = WaitForWindow(kNoticeTitle, 15000);
  ASSERT_TRUE(notice) << "no notice within 15 s: " << Line();
  SendMessageW(FindControl(notice, NoticeCancelButton), BM_CLICK, 0, 0);
  EXPECT_TRUE(WaitUntil([&] { return !Notice(); })) << "取消定时 left it open";
  EXPECT_EQ(TextOf(Control(StartStopButton)), L"启动定时器(&E)");
  EXPECT_EQ(Line(), L"定时器已停止");
  EXPECT_EQ(Start(L"cancel"), std::optional<DWORD>(1)) << "a schedule still ran";
}

// Four minutes start below every mark: no notice, only the warning at its last minute.
TEST_F(NoticeTest, ACountdownShorterThanEveryMarkGivesNoNoticeInItsFirstMinute) {
  ASSERT_EQ(Start(L"standby in 4m"), std::optional<DWORD>(0));
  EXPECT_FALSE(WaitUntil([&] { return Notice() != nullptr; }, 60000)) << Line();
  const int left = RemainingSeconds(Line());
  EXPECT_TRUE(left > 150 && left < 190) << "not a countdown a minute on: " << Line();
  EXPECT_EQ(Start(L"cancel"), std::optional<DWORD>(0));
}

}  // namespace
}  // namespace tamrivo::e2e
