// WM_DPICHANGED, as the system sends it when a window comes onto a monitor of another scale:
// MainWindow, AboutWindow, WarningWindow and NoticeWindow take the suggested rectangle and lay
// their controls, fonts and icons out for the new DPI, and back again. Before it,
// WM_GETDPISCALEDSIZE asks for the outer size at the new DPI, and the answer is the layout's
// own. A message that the system would not send changes nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/forms/about_window.h"
#include "app/forms/main_window.h"
#include "app/forms/notice_window.h"
#include "app/forms/warning_window.h"
#include "display_scale_support.h"
#include "ui/engine/window.h"
#include "ui_support.h"

namespace tamrivo {
namespace {

using test::PlaceInParent;
using test::Scaled;

bool SameRect(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

std::string Describe(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " +
         std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
}

// What a window shows of its layout: its rectangle, each control's place and font height, and
// the height of the combo boxes' items.
struct Layout {
  RECT window{};
  std::vector<RECT> places;
  std::vector<LONG> fontHeights;
  std::vector<LRESULT> itemHeights;

  bool operator==(const Layout& other) const {
    if (!SameRect(window, other.window) || places.size() != other.places.size()) return false;
    for (std::size_t i = 0; i < places.size(); ++i) {
      if (!SameRect(places[i], other.places[i])) return false;
    }
    return fontHeights == other.fontHeights && itemHeights == other.itemHeights;
  }
};

class DpiChange : public testing::TestWithParam<const Form*> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadWindow(form()));
    window_ = test::NativeWindow(form());
  }
  void TearDown() override { test::Unload(form()); }

  const Form& form() const { return *GetParam(); }

  Layout Now() const {
    Layout layout;
    GetWindowRect(window_, &layout.window);
    for (std::size_t i = 0; i < form().controls.size(); ++i) {
      HWND control = test::ControlWindow(form(), static_cast<int32_t>(i));
      if (!control) continue;
      layout.places.push_back(PlaceInParent(control));
      layout.fontHeights.push_back(test::FontOf(control).lfHeight);
      if (form().controls[i].kind == ControlKind::ComboBox) {
        layout.itemHeights.push_back(SendMessageW(control, CB_GETITEMHEIGHT, 0, 0));
      }
    }
    return layout;
  }

  // The rectangle the system suggests for the window at the DPI: the client area scaled, in
  // the frame of that DPI, moved a little.
  RECT Suggested(UINT dpi) const {
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE));
    const RECT designFrame = test::FrameAt(style, 96), frame = test::FrameAt(style, dpi);
    const int width = Scaled(form().width - (designFrame.right - designFrame.left), dpi) +
                      frame.right - frame.left;
    const int height = Scaled(form().height - (designFrame.bottom - designFrame.top), dpi) +
                       frame.bottom - frame.top;
    return {40, 30, 40 + width, 30 + height};
  }

  LRESULT Send(WPARAM wParam, LPARAM lParam) const {
    return SendMessageW(window_, WM_DPICHANGED, wParam, lParam);
  }
  LRESULT AskSize(WPARAM dpi, LPARAM size) const {
    return SendMessageW(window_, kGetDpiScaledSize, dpi, size);
  }

  // WM_GETDPISCALEDSIZE, which the headers name only for builds aimed at Windows 10 1703.
  static constexpr UINT kGetDpiScaledSize = 0x02E4;

  HWND window_ = nullptr;
};

TEST_P(DpiChange, TheWindowTakesTheSuggestedRectangleAndLaysItselfOutForTheNewDpi) {
  const UINT start = test::DpiOfWindow(window_);
  const Layout before = Now();
  for (const UINT dpi : {192u, 120u, 144u}) {
    SCOPED_TRACE(dpi);
    RECT suggested = Suggested(dpi);
    EXPECT_EQ(Send(MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested)), 0);
    RECT place{};
    GetWindowRect(window_, &place);
    EXPECT_TRUE(SameRect(place, suggested))
        << Describe(place) << " instead of " << Describe(suggested);

    for (std::size_t i = 0; i < form().controls.size(); ++i) {
      const ControlRecord& record = form().controls[i];
      HWND control = test::ControlWindow(form(), static_cast<int32_t>(i));
      if (!control) continue;
      SCOPED_TRACE(record.name);
      const RECT at = PlaceInParent(control);
      EXPECT_NEAR(at.left, Scaled(record.left, dpi), 1);
      EXPECT_NEAR(at.top, Scaled(record.top, dpi), 1);
      EXPECT_NEAR(at.right - at.left, Scaled(record.width, dpi), 1);
      EXPECT_NEAR(at.bottom - at.top, Scaled(record.height, dpi), 1);
      if (record.kind == ControlKind::Spinner || record.kind == ControlKind::WebView ||
          record.kind == ControlKind::PictureBox) {
        continue;
      }
      const int height =
          record.settings.font ? record.settings.font->height : test::DefaultFontHeight();
      EXPECT_NEAR(test::FontOf(control).lfHeight, Scaled(height, dpi), 1);
    }
    // The handlers still see the form's own numbers.
    EXPECT_EQ(GetControlProperty(form(), kWidth), form().width);
    EXPECT_EQ(GetNumberedInt(form(), 0, kLeft.number), form().controls[0].left);
    const auto small = reinterpret_cast<HICON>(SendMessageW(window_, WM_GETICON, ICON_SMALL, 0));
    EXPECT_EQ(test::IconWidth(small), Scaled(16, dpi));
  }

  // Back where it began, it is as it was: nothing has crept by a pixel.
  RECT home = before.window;
  Send(MAKEWPARAM(start, start), reinterpret_cast<LPARAM>(&home));
  EXPECT_TRUE(Now() == before);
}

TEST_P(DpiChange, AMessageTheSystemWouldNotSendChangesNothing) {
  const Layout before = Now();
  RECT suggested = Suggested(192);
  RECT empty{100, 100, 90, 120};
  const auto rect = [](RECT& r) { return reinterpret_cast<LPARAM>(&r); };
  struct Case {
    const char* what;
    WPARAM wParam;
    LPARAM lParam;
  };
  const Case cases[] = {
      {"halves that differ", MAKEWPARAM(96, 192), rect(suggested)},
      {"no DPI", 0, rect(suggested)},
      {"a DPI no monitor has", MAKEWPARAM(5000, 5000), rect(suggested)},
      {"bits above the halves", (WPARAM{1} << 40) | MAKEWPARAM(192, 192), rect(suggested)},
      {"no rectangle", MAKEWPARAM(192, 192), 0},
      {"a rectangle at an address nobody can read", MAKEWPARAM(192, 192), 0x10},
      {"an empty rectangle", MAKEWPARAM(192, 192), rect(empty)},
  };
  for (const Case& c : cases) {
    Send(c.wParam, c.lParam);
    EXPECT_TRUE(Now() == before) << c.what;
    // Posted, as any program can post it: once it has left the queue, it has been handled.
    ASSERT_TRUE(PostMessageW(window_, WM_DPICHANGED, c.wParam, c.lParam));
    ASSERT_TRUE(test::PumpUntil([&] {
      MSG waiting;
      return !PeekMessageW(&waiting, window_, WM_DPICHANGED, WM_DPICHANGED, PM_NOREMOVE);
    }));
    EXPECT_TRUE(Now() == before) << c.what << ", posted";
  }
}

// The move as Windows makes it: it proposes the outer size scaled as a whole, asks the window,
// and suggests a rectangle of the size it was answered, or of its own proposal when the window
// does not answer. The rectangle comes from that exchange, not from the test's own reckoning,
// and the window must end at its layout's size for the DPI.
TEST_P(DpiChange, AskedForItsSizeAtANewDpiTheWindowAnswersItsLayoutsOwn) {
  UINT current = test::DpiOfWindow(window_);
  bool proposalMissed = false;  // whether scaling as a whole missed the layout's size somewhere
  for (const UINT dpi : {120u, 144u, 192u, 168u, 96u}) {
    SCOPED_TRACE(dpi);
    RECT before{};
    GetWindowRect(window_, &before);
    const SIZE proposed{
        MulDiv(before.right - before.left, static_cast<int>(dpi), static_cast<int>(current)),
        MulDiv(before.bottom - before.top, static_cast<int>(dpi), static_cast<int>(current))};
    SIZE size = proposed;
    EXPECT_EQ(AskSize(dpi, reinterpret_cast<LPARAM>(&size)), TRUE);
    RECT suggested{before.left, before.top, before.left + size.cx, before.top + size.cy};
    Send(MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    current = dpi;

    const RECT layout = Suggested(dpi);
    RECT place{};
    GetWindowRect(window_, &place);
    EXPECT_EQ(place.right - place.left, layout.right - layout.left);
    EXPECT_EQ(place.bottom - place.top, layout.bottom - layout.top);
    EXPECT_EQ(place.left, before.left);
    EXPECT_EQ(place.top, before.top);
    proposalMissed |=
        proposed.cx != layout.right - layout.left || proposed.cy != layout.bottom - layout.top;
  }
  EXPECT_TRUE(proposalMissed) << "the outer size scaled as a whole was the layout's at every DPI: "
                                 "the answer made no difference here";
}

// Only the system asks this, on the window's own thread and with the size in its own frame;
// anything else is not answered and nothing is written.
TEST_P(DpiChange, AQuestionTheSystemWouldNotAskIsNotAnswered) {
  const Layout before = Now();
  const auto untouched =
      std::make_unique<SIZE>(SIZE{11, 22});  // on the heap, not in a caller's frame
  SIZE onStack{33, 44};
  struct Case {
    const char* what;
    WPARAM dpi;
    LPARAM size;
  };
  const Case cases[] = {
      {"no DPI", 0, reinterpret_cast<LPARAM>(&onStack)},
      {"a DPI no monitor has", 5000, reinterpret_cast<LPARAM>(&onStack)},
      {"the DPI in both halves", MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&onStack)},
      {"no size", 144, 0},
      {"a size at an address nobody can read", 144, 0x10},
      {"a size in the program's own data", 144, reinterpret_cast<LPARAM>(untouched.get())},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AskSize(c.dpi, c.size), FALSE) << c.what;
    ASSERT_TRUE(PostMessageW(window_, kGetDpiScaledSize, c.dpi, c.size));
    ASSERT_TRUE(test::PumpUntil([&] {
      MSG waiting;
      return !PeekMessageW(&waiting, window_, kGetDpiScaledSize, kGetDpiScaledSize, PM_NOREMOVE);
    }));
  }
  EXPECT_EQ(untouched->cx, 11);
  EXPECT_EQ(untouched->cy, 22);
  EXPECT_EQ(onStack.cx, 33);
  EXPECT_EQ(onStack.cy, 44);
  EXPECT_TRUE(Now() == before);
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, DpiChange,
                         testing::Values(&MainWindow, &AboutWindow, &WarningWindow, &NoticeWindow),
                         [](const testing::TestParamInfo<const Form*>& info) {
                           return std::string(info.param->name);
                         });

}  // namespace
}  // namespace tamrivo
