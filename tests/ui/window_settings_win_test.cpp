// A form's settings for a notice window (always on top, shown without activation, no close box,
// placed by the notification area), the events that the system's broadcasts of a resume and
// of a clock change raise, and a label's caption.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "ui/engine/window.h"
#include "ui_support.h"

namespace tamrivo {
namespace {

using test::EventLog;

// Each handler only logs, so a test can see which events a message raised and in what order.
void Resumed() { EventLog().push_back("resumed"); }
void TimeChanged() { EventLog().push_back("time changed"); }

// clang-format off
constexpr std::array<ControlRecord, 1> kLabelOnly{{
    {.name = "Line", .formName = "标签1", .kind = ControlKind::Label, .parent = kNoParent, .left = 10,
     .top = 10, .width = 200, .height = 20, .text = "起初"},
}};
// clang-format on

constexpr Form kOrdinary{.name = "Ordinary",
                         .title = "普通",
                         .left = 100,
                         .top = 100,
                         .width = 240,
                         .height = 140,
                         .placement = Placement::Stored,
                         .visible = true,
                         .inTaskbar = true,
                         .escCloses = true,
                         .events = {.resumed = Resumed, .timeChanged = TimeChanged},
                         .controls = kLabelOnly};

// There is no left or top: the BottomRight placement decides where the notice goes.
constexpr Form kNotice{.name = "Notice",
                       .title = "提醒",
                       .width = 200,
                       .height = 100,
                       .placement = Placement::BottomRight,
                       .visible = true,
                       .inTaskbar = false,
                       .alwaysOnTop = true,
                       .activatesWhenShown = false,
                       .closeBox = false,
                       .controls = kLabelOnly};

// Each test starts with kOrdinary loaded and in front, the window whose foreground state the
// notice must leave alone.
class WindowSettings : public testing::Test {
 protected:
  void SetUp() override {
    EventLog().clear();
    ASSERT_TRUE(LoadWindow(kOrdinary));
    test::Activate(kOrdinary);
  }
  void TearDown() override {
    test::Unload(kNotice);
    test::Unload(kOrdinary);
  }
};

TEST_F(WindowSettings, ANoticeShowsOnTopInTheCornerWithoutCloseBoxOrActivation) {
  ASSERT_TRUE(LoadWindow(kNotice));
  HWND notice = test::NativeWindow(kNotice);
  HWND ordinary = test::NativeWindow(kOrdinary);
  // Pumping first lets any activation that the show posted take effect before the foreground is
  // checked.
  ASSERT_TRUE(test::PumpUntilIdle());
  EXPECT_TRUE(IsWindowVisible(notice));
  EXPECT_EQ(GetForegroundWindow(), ordinary) << "the first show activated it";
  EXPECT_TRUE(GetWindowLongPtrW(notice, GWL_EXSTYLE) & WS_EX_TOPMOST);
  // Without a system menu the title bar has no close box; the minimize and maximize boxes are
  // absent too.
  EXPECT_FALSE(GetWindowLongPtrW(notice, GWL_STYLE) &
               (WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
  // The ordinary form, with default settings, has neither style, so both come from the notice's
  // form.
  EXPECT_FALSE(GetWindowLongPtrW(ordinary, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_TRUE(GetWindowLongPtrW(ordinary, GWL_STYLE) & WS_SYSMENU);
  RECT place{}, work{};
  GetWindowRect(notice, &place);
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  // BottomRight puts the outer rectangle flush with the work area's corner, leaving the taskbar
  // uncovered, and keeps the form's 200 by 100 size.
  EXPECT_EQ(place.right, work.right);
  EXPECT_EQ(place.bottom, work.bottom);
  EXPECT_EQ(place.right - place.left, 200);
  EXPECT_EQ(place.bottom - place.top, 100);

  // Shown again through the visible property: still not activated.
  SetControlProperty(kNotice, kVisible, false);
  EXPECT_FALSE(IsWindowVisible(notice));
  SetControlProperty(kNotice, kVisible, true);
  ASSERT_TRUE(test::PumpUntilIdle());
  EXPECT_TRUE(IsWindowVisible(notice));
  EXPECT_EQ(GetForegroundWindow(), ordinary) << "showing it again activated it";
}

TEST_F(WindowSettings, ResumeAndClockChangeBroadcastsRaiseTheirEventsAndNothingElseDoes) {
  HWND window = test::NativeWindow(kOrdinary);
  struct Case {
    UINT message;
    WPARAM wParam;
    const char* event;  // null: none
  };
  // Only the two resume codes raise resumed; suspend, power status, power setting and the unknown
  // code 0xFFFF raise nothing, and WM_TIMECHANGE raises time changed.
  const Case cases[] = {
      {WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, "resumed"},
      {WM_POWERBROADCAST, PBT_APMRESUMESUSPEND, "resumed"},
      {WM_POWERBROADCAST, PBT_APMSUSPEND, nullptr},
      {WM_POWERBROADCAST, PBT_APMPOWERSTATUSCHANGE, nullptr},
      {WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, nullptr},
      {WM_POWERBROADCAST, 0xFFFF, nullptr},
      {WM_TIMECHANGE, 0, "time changed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.message) + " " + std::to_string(c.wParam));
    EventLog().clear();
    SendMessageW(window, c.message, c.wParam, 0);
    // Each case starts from a cleared log, so an expected event must appear exactly once, with
    // nothing else.
    EXPECT_EQ(EventLog(), c.event ? std::vector<std::string>{c.event} : std::vector<std::string>{});
  }
  // Posted, as another program may: the same.
  EventLog().clear();
  PostMessageW(window, WM_TIMECHANGE, 0, 0);
  PostMessageW(window, WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0);
  // The two posts are handled in the order posted, so the log shows the time change first.
  test::PumpUntil([] { return EventLog().size() >= 2; });
  EXPECT_EQ(EventLog(), (std::vector<std::string>{"time changed", "resumed"}));
  // A window without handlers for them takes them quietly.
  ASSERT_TRUE(LoadWindow(kNotice));
  SendMessageW(test::NativeWindow(kNotice), WM_TIMECHANGE, 0, 0);
  SendMessageW(test::NativeWindow(kNotice), WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0);
  EXPECT_EQ(EventLog().size(), 2u);
}

TEST_F(WindowSettings, ALabelsCaptionIsWrittenAndReadAsGbk) {
  // Index 0 names the form's only control, the label, the same index by which its native window is
  // looked up below.
  constexpr FormControl<int32_t, ControlKind::Label> line{0};
  EXPECT_EQ(test::Bytes(GetControlProperty(kOrdinary, line, kCaption)), "起初");
  SetControlProperty(kOrdinary, line, kCaption, "将在 42 秒后关机");
  EXPECT_EQ(test::Bytes(GetControlProperty(kOrdinary, line, kCaption)), "将在 42 秒后关机");
  // The caption set as narrow bytes reaches the native control as the same text read back in wide
  // characters, so the property converts between the two.
  EXPECT_EQ(test::WideText(test::ControlWindow(kOrdinary, 0)), L"将在 42 秒后关机");
}

}  // namespace
}  // namespace tamrivo
