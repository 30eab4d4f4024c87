// MainWindow, AboutWindow, WarningWindow and NoticeWindow at the display scale of this run: 96,
// 120, 144 or 192 dpi, one run per scale, each in a Wine prefix set to it (tests/CMakeLists.txt).
// Sizes, places and fonts are the forms' 96-dpi numbers scaled, the icons have the sizes of the
// scale, and no text is cut, beyond what the forms' own numbers cut at 96 dpi.
#include <gtest/gtest.h>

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

// Each number within a pixel of the one given.
void ExpectNear(const std::string& what, const RECT& seen, int left, int top, int width,
                int height) {
  EXPECT_NEAR(seen.left, left, 1) << what << ": left";
  EXPECT_NEAR(seen.top, top, 1) << what << ": top";
  EXPECT_NEAR(seen.right - seen.left, width, 1) << what << ": width";
  EXPECT_NEAR(seen.bottom - seen.top, height, 1) << what << ": height";
}

class ScaledWindow : public testing::TestWithParam<const Form*> {
 protected:
  void SetUp() override {
    // AboutWindow is loaded without the modal flag: there is no other window to hold.
    ASSERT_TRUE(LoadWindow(form()));
    window_ = test::NativeWindow(form());
    dpi_ = test::RowDpi();
  }
  void TearDown() override { test::Unload(form()); }

  const Form& form() const { return *GetParam(); }
  HWND control(int32_t index) const { return test::ControlWindow(form(), index); }

  HWND window_ = nullptr;
  UINT dpi_ = 96;
};

TEST_P(ScaledWindow, HasTheScaleOfThisRun) {
  HDC screen = GetDC(nullptr);
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), static_cast<int>(dpi_))
      << "the prefix is not at this row's scale";
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(test::DpiOfWindow(window_), dpi_);
}

TEST_P(ScaledWindow, SizesAndPlacesAreTheFormsNumbersScaled) {
  const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE));
  const RECT designFrame = test::FrameAt(style, 96);
  const RECT frame = test::FrameAt(style, dpi_);
  const int clientWidth = Scaled(form().width - (designFrame.right - designFrame.left), dpi_);
  const int clientHeight = Scaled(form().height - (designFrame.bottom - designFrame.top), dpi_);
  RECT client{};
  GetClientRect(window_, &client);
  EXPECT_NEAR(client.right, clientWidth, 1);
  EXPECT_NEAR(client.bottom, clientHeight, 1);
  // The outer size is the client area in the frame that the system draws at this DPI.
  RECT outer{};
  GetWindowRect(window_, &outer);
  EXPECT_EQ(outer.right - outer.left, client.right + frame.right - frame.left);
  EXPECT_EQ(outer.bottom - outer.top, client.bottom + frame.bottom - frame.top);
  // Still where the form places it: centred on the screen, or in the work area's corner.
  if (form().placement == Placement::Centred) {
    EXPECT_EQ(outer.left, (GetSystemMetrics(SM_CXSCREEN) - (outer.right - outer.left)) / 2);
    EXPECT_EQ(outer.top, (GetSystemMetrics(SM_CYSCREEN) - (outer.bottom - outer.top)) / 2);
  } else {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(outer.right, work.right);
    EXPECT_EQ(outer.bottom, work.bottom);
  }

  for (std::size_t i = 0; i < form().controls.size(); ++i) {
    const ControlRecord& record = form().controls[i];
    if (record.kind == ControlKind::Timer) continue;  // no window of its own
    ExpectNear(record.name, PlaceInParent(control(static_cast<int32_t>(i))),
               Scaled(record.left, dpi_), Scaled(record.top, dpi_), Scaled(record.width, dpi_),
               Scaled(record.height, dpi_));
    // The place properties give the form's own numbers back.
    EXPECT_EQ(GetNumberedInt(form(), static_cast<int32_t>(i), kLeft.number), record.left)
        << record.name;
    EXPECT_EQ(GetNumberedInt(form(), static_cast<int32_t>(i), kWidth.number), record.width)
        << record.name;
  }
  EXPECT_EQ(GetControlProperty(form(), kWidth), form().width);
  EXPECT_EQ(GetControlProperty(form(), kHeight), form().height);
}

TEST_P(ScaledWindow, FontsAreScaled) {
  for (std::size_t i = 0; i < form().controls.size(); ++i) {
    const ControlRecord& record = form().controls[i];
    if (record.kind == ControlKind::Timer || record.kind == ControlKind::WebView ||
        record.kind == ControlKind::PictureBox || record.kind == ControlKind::Spinner) {
      continue;
    }
    const LOGFONTW font = test::FontOf(control(static_cast<int32_t>(i)));
    const int height =
        record.settings.font ? record.settings.font->height : test::DefaultFontHeight();
    EXPECT_NEAR(font.lfHeight, Scaled(height, dpi_), 1) << record.name;
  }
}

TEST_P(ScaledWindow, IconsHaveTheSizesOfTheScale) {
  const auto big = reinterpret_cast<HICON>(SendMessageW(window_, WM_GETICON, ICON_BIG, 0));
  const auto small = reinterpret_cast<HICON>(SendMessageW(window_, WM_GETICON, ICON_SMALL, 0));
  // 32 and 16 pixels at 96 dpi.
  EXPECT_EQ(test::IconWidth(big), Scaled(32, dpi_));
  EXPECT_EQ(test::IconWidth(small), Scaled(16, dpi_));
}

// The texts that each control shows: its first one or its items, and for some the widest
// they can be given.
std::vector<std::string> TextsOf(const Form& form, int32_t index) {
  const ControlRecord& record = form.controls[static_cast<std::size_t>(index)];
  std::vector<std::string> texts;
  if (record.text && *record.text) texts.push_back(record.text);
  for (const ComboItem& item : record.settings.items) texts.push_back(item.text);
  if (&form == &AboutWindow && index == SupportLabel) {
    // Its last line, the arrows, lies on the web view's top strip by design, and its lower
    // half below the label's edge: only the sentence above it is the label's own.
    const std::string text = kSupportText;
    return {text.substr(0, text.find("\r\n"))};
  }
  // The widest line of the last warning: a minute left, and an action of two characters.
  if (&form == &WarningWindow && index == WarningLine)
    return {"将在 60 秒后关机", "将在 59 秒后注销"};
  // The widest notice: two digits of minutes, and a time of day of the widest digits.
  if (&form == &NoticeWindow && index == NoticeLine)
    return {"将在 30 分钟后关机（23:58）", "将在 10 分钟后注销（00:00）"};
  if (&form != &MainWindow) return texts;
  switch (index) {
    // A date and time with two digits wherever there can be two.
    case NowEdit: return {"2026年12月28日23时58分58秒", "2026年10月10日10时10分10秒"};
    // The longest line of an amount that can be typed into CountEdit: 999 hours.
    case RemainingEdit:
      texts.insert(texts.end(), {"剩余时间:998小时59分59秒", "剩余时间:999小时0分0秒"});
      // A trigger's waiting lines at their widest: a quiet wait with three digits on either
      // side, a program busy on sixteen processors and the widest rates; an idle wait in
      // seconds.
      texts.insert(texts.end(), {"安静999/999分 1600% 999K/s", "安静599/999秒 9.9% 99.9M/s",
                                 "等待 3599 秒无操作：已 59 分"});
      break;
    case CountEdit: texts.insert(texts.end(), {"999", "888"}); break;
    default: break;
  }
  return texts;
}

TEST_P(ScaledWindow, NoTextIsCutByTheScale) {
  for (std::size_t i = 0; i < form().controls.size(); ++i) {
    const ControlRecord& record = form().controls[i];
    HWND native = control(static_cast<int32_t>(i));
    const std::vector<std::string> texts = TextsOf(form(), static_cast<int32_t>(i));
    for (const std::string& text : texts) {
      const std::string cut = test::CutText(native, record, text, dpi_);
      EXPECT_EQ(cut, "") << record.name << " at " << dpi_ << " dpi";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(DisplayScale, ScaledWindow,
                         testing::Values(&MainWindow, &AboutWindow, &WarningWindow, &NoticeWindow),
                         [](const testing::TestParamInfo<const Form*>& info) {
                           return std::string(info.param->name);
                         });

}  // namespace
}  // namespace tamrivo
