// MainWindow in the themed look that its created event switches on: every kind of control
// it has, from the first show, and still after a long run of hovering and painting; the look
// following what changes afterwards (a mode switch by a click, the focus moved by Tab); and
// where the captions lie. The first show is checked again at each display scale
// (tests/CMakeLists.txt).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "app/forms/main_window.h"
#include "display_scale_support.h"
#include "main_window_support.h"
#include "screen_support.h"
#include "ui/base/handles.h"
#include "ui/engine/window.h"
#include "ui/look/themed_control.h"
#include "ui_support.h"

namespace tamrivo {
namespace {

using test::PixelCheck;

COLORREF FaceLess(int n) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  return RGB(GetRValue(face) - n, GetGValue(face) - n, GetBValue(face) - n);
}

struct ControlPixels {
  MainWindowControl control;
  std::vector<PixelCheck> checks;
};

// One or two telling pixels of each kind and state MainWindow shows at its start, at the
// display scale of the run: places written for 96 dpi are scaled, lines are one pixel wide up
// to 191 dpi and two from 192, and the fields' frames are each half the system's 3-D edge.
std::vector<ControlPixels> StartLook() {
  const UINT dpi = test::RowDpi();
  auto at = [dpi](int pixels) { return test::Scaled(pixels, dpi); };
  const int line = std::max<int>(1, static_cast<int>(dpi / 96));
  const int field = GetSystemMetrics(SM_CXEDGE) / 2;
  const COLORREF fieldBorder = RGB(123, 158, 189), window = GetSysColor(COLOR_WINDOW);
  // The check box's 13 pixels are centred in its height (24 at 96 dpi); the radio button's
  // circle, 13 across, in a 16-pixel cell centred in its height (14).
  const int box = at(13), boxTop = (at(24) - box) / 2;
  const int cell = at(16), circle = at(13), inset = (cell - circle) / 2,
            cellTop = (at(14) - cell) / 2;
  // clang-format off
  return {
      {StartStopButton, {{"border", line, at(16), RGB(0, 60, 115)}, {"outer ring", 0, at(16), GetSysColor(COLOR_BTNFACE)}}},
      {AboutButton, {{"border", line, at(16), RGB(0, 60, 115)}}},
      {FlashCheck, {{"box frame", 0, boxTop + box / 2, RGB(24, 81, 132)},
                    {"box frame, right", box - 1, boxTop + box / 2, RGB(24, 81, 132)}}},
      {CountdownRadio, {{"circle outline", inset, cellTop + inset + circle / 2, RGB(33, 85, 132)},
                        {"circle outline, right", inset + circle - 1, cellTop + inset + circle / 2, RGB(33, 85, 132)}}},
      {ConfigGroup, {{"frame, bottom", at(100), -1, RGB(191, 184, 191)}}},
      {CountEdit, {{"outer frame", 0, at(10), fieldBorder}, {"inner frame", field, at(10), window}}},
      {NowEdit, {{"outer frame", 0, at(10), fieldBorder}, {"inner frame", field, at(10), window}}},  // a flat border
      {MinuteEdit, {{"disabled frame", 0, at(10), FaceLess(32)}}},
      {ActionCombo, {{"outer frame", 0, at(10), fieldBorder}, {"inner frame", field, at(10), window}}},
      {HalfDayCombo, {{"disabled frame", 0, at(10), FaceLess(32)}}},
      {CountSpinner, {{"fill", 0, at(10), fieldBorder}, {"upper arrow face", 2 * line, 2 * line, RGB(231, 235, 255), 3}}},
      {HourSpinner, {{"disabled arrow face", 2 * line, 2 * line, RGB(244, 243, 238), 3}}},
      {RemainingEdit, {{"no border", 0, at(15), GetSysColor(COLOR_BTNFACE)}}},
  };
  // clang-format on
}

std::string LookMismatches(const std::vector<ControlPixels>& look = StartLook()) {
  std::string mismatches;
  for (const ControlPixels& control : look) {
    const std::string seen =
        test::PixelMismatches(test::ControlWindow(MainWindow, control.control), control.checks);
    if (!seen.empty())
      mismatches += MainWindow.controls[control.control].name + std::string(": ") + seen;
  }
  return mismatches;
}

using ThemedMainWindow = test::ActiveMainWindowTest;

TEST_F(ThemedMainWindow, EveryKindShowsTheLookFromTheFirstShow) {
  // Taken over before the window was shown: the created event comes first.
  for (MainWindowControl control : std::initializer_list<MainWindowControl>{
           StartStopButton, AboutButton, FlashCheck, CountdownRadio, AtTimeRadio, ConfigGroup,
           RemainingGroup, CountEdit, NowEdit, ActionCombo, CountSpinner}) {
    EXPECT_NE(FindThemedControl(test::ControlWindow(MainWindow, control)), nullptr)
        << MainWindow.controls[control].name;
  }
  EXPECT_EQ(LookMismatches(), "");
}

// Windows gives a process 10,000 GDI objects by default: a paint that lost one each time would
// run out of them long before the end of this run, and then draw nothing more.
TEST_F(ThemedMainWindow, ManyHoverAndPaintCyclesKeepTheLook) {
  const std::vector<HWND> targets = {
      test::ControlWindow(MainWindow, StartStopButton),
      test::ControlWindow(MainWindow, AboutButton),
      test::ControlWindow(MainWindow, FlashCheck),
      test::ControlWindow(MainWindow, CountdownRadio),
      test::ControlWindow(MainWindow, CountEdit),
      test::ControlWindow(MainWindow, ActionCombo),
      test::ControlWindow(MainWindow, CountSpinner),
  };
  HWND window = test::NativeWindow(MainWindow);
  // A cycle: the pointer comes over a control and leaves it, each painting it; now and then
  // the whole window is painted again.
  for (int i = 0; i < 22000; ++i) {
    HWND target = targets[static_cast<std::size_t>(i) % targets.size()];
    SendMessageW(target, WM_MOUSEMOVE, 0, MAKELPARAM(3, 3 + i % 2 * 12));
    SendMessageW(target, WM_MOUSELEAVE, 0, 0);
    if (i % 500 == 0) {
      RedrawWindow(window, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    if (i % 100 == 0) test::PumpFor(0);
  }
  EXPECT_EQ(LookMismatches(), "");
}

// State changed after the look is on ------------------------------------------------------

// The pointer away from the window, so that no control shows the hover look.
void MovePointerAway(int attempt = 0) {
  RECT place{};
  GetWindowRect(test::NativeWindow(MainWindow), &place);
  test::MoveMouseToScreen({place.right + 40 + attempt, place.bottom + 40});
}

// As LookMismatches, with the pointer moved away first. Under Wine on X a late motion event of
// an earlier move can bring the pointer back over a control after the last move; so it tries
// up to three fresh moves, and a look that does not follow its state fails all three.
std::string LookMismatchesWithPointerAway(const std::vector<ControlPixels>& look) {
  std::string mismatches;
  for (int attempt = 0; attempt < 3; ++attempt) {
    MovePointerAway(attempt);
    mismatches = LookMismatches(look);
    if (mismatches.empty()) break;
  }
  return mismatches;
}

void Click(MainWindowControl control) {
  RECT client{};
  HWND window = test::ControlWindow(MainWindow, control);
  GetClientRect(window, &client);
  test::ClickAt(window, 8, client.bottom / 2);
}

// A radio button's circle: a 16-pixel cell centred on the button's height, the 13-pixel circle
// one pixel inside it. With the dot, a ring in the circle and a green middle.
std::vector<PixelCheck> RadioPixels(MainWindowControl radio, bool checked) {
  RECT client{};
  GetClientRect(test::ControlWindow(MainWindow, radio), &client);
  const int middle = (client.bottom - 16) / 2 + 7;
  if (!checked)
    return {{"outline", 1, middle, RGB(33, 85, 132)},
            {"no dot", 8, middle, RGB(247, 243, 239), 16}};
  return {{"outline", 1, middle, RGB(33, 85, 132)},
          {"ring of the dot", 4, middle, RGB(156, 203, 148)},
          {"dot", 8, middle, RGB(41, 170, 33), 24}};
}

// The fields of both modes and the two radio buttons, as each mode shows them.
std::vector<ControlPixels> ModeLook(bool countdown) {
  const COLORREF field = RGB(123, 158, 189), window = GetSysColor(COLOR_WINDOW);
  const std::vector<PixelCheck> enabledField = {{"outer frame", 0, 10, field},
                                                {"inner frame", 1, 10, window}};
  const std::vector<PixelCheck> disabledField = {
      {"disabled frame", 0, 10, FaceLess(32)}, {"inner frame", 1, 10, GetSysColor(COLOR_BTNFACE)}};
  const std::vector<PixelCheck> enabledSpinner = {
      {"upper arrow face", 2, 2, RGB(231, 235, 255), 3}};
  const std::vector<PixelCheck> disabledSpinner = {
      {"disabled arrow face", 2, 2, RGB(244, 243, 238), 3}};
  const auto& countdownField = countdown ? enabledField : disabledField;
  const auto& atTimeField = countdown ? disabledField : enabledField;
  return {
      {CountEdit, countdownField},
      {UnitCombo, countdownField},
      {CountSpinner, countdown ? enabledSpinner : disabledSpinner},
      {HourEdit, atTimeField},
      {MinuteEdit, atTimeField},
      {HalfDayCombo, atTimeField},
      {HourSpinner, countdown ? disabledSpinner : enabledSpinner},
      {MinuteSpinner, countdown ? disabledSpinner : enabledSpinner},
      {CountdownRadio, RadioPixels(CountdownRadio, countdown)},
      {AtTimeRadio, RadioPixels(AtTimeRadio, !countdown)},
  };
}

// A click on a mode's radio button checks it, clears the other and enables that mode's fields:
// each of them shows its new state at once.
TEST_F(ThemedMainWindow, AModeSwitchShowsTheFieldsItEnablesAndDisablesAndMovesTheDot) {
  ASSERT_EQ(LookMismatchesWithPointerAway(ModeLook(true)), "") << "before the switch";

  Click(AtTimeRadio);
  ASSERT_TRUE(GetControlProperty(MainWindow, AtTimeRadio, kChecked))
      << "the click did not reach the radio button";
  EXPECT_EQ(LookMismatchesWithPointerAway(ModeLook(false)), "") << "at-time mode";

  Click(CountdownRadio);
  ASSERT_TRUE(GetControlProperty(MainWindow, CountdownRadio, kChecked))
      << "the click did not reach the radio button";
  EXPECT_EQ(LookMismatchesWithPointerAway(ModeLook(true)), "") << "back in countdown mode";
}

// The band of a push button, two pixels in from the top and the bottom.
std::vector<PixelCheck> ButtonBand(MainWindowControl button, bool focused) {
  RECT client{};
  GetClientRect(test::ControlWindow(MainWindow, button), &client);
  const int middle = client.right / 2;
  if (focused)
    return {{"focused band, top", middle, 2, RGB(206, 231, 255)},
            {"focused band, bottom", middle, -3, RGB(105, 130, 238)}};
  return {{"band, top", middle, 2, RGB(255, 255, 255)},
          {"band, bottom", middle, -3, RGB(226, 223, 214)}};
}

TEST_F(ThemedMainWindow, TheFocusBandMovesWithTab) {
  MovePointerAway();
  SetFocus(test::ControlWindow(MainWindow, NowEdit));
  ASSERT_TRUE(test::PumpUntilIdle());
  EXPECT_EQ(LookMismatches({{AboutButton, ButtonBand(AboutButton, false)},
                            {StartStopButton, ButtonBand(StartStopButton, false)}}),
            "");
  // NowEdit, AboutButton, StartStopButton, then RemainingEdit: the first control again.
  const struct {
    MainWindowControl focus;
    bool aboutFocused, startFocused;
  } steps[] = {
      {AboutButton, true, false}, {StartStopButton, false, true}, {RemainingEdit, false, false}};
  for (const auto& step : steps) {
    test::PressKeys({VK_TAB});
    ASSERT_EQ(test::FocusedControl(MainWindow), step.focus);
    EXPECT_EQ(LookMismatches({{AboutButton, ButtonBand(AboutButton, step.aboutFocused)},
                              {StartStopButton, ButtonBand(StartStopButton, step.startFocused)}}),
              "")
        << "focus on " << MainWindow.controls[step.focus].name;
  }
}

// Caption placement --------------------------------------------------------------------------

// A picture, row by row.
struct Picture {
  int width = 0, height = 0;
  std::vector<COLORREF> pixels;
  COLORREF At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// Clearly darker than the light faces that captions lie on: black text, smoothed.
bool IsInk(COLORREF colour) {
  return GetRValue(colour) + GetGValue(colour) + GetBValue(colour) < 500;
}

// The box round the ink inside `area`, right and bottom included; empty (right < left) when
// there is none.
RECT InkBox(const Picture& picture, RECT area) {
  IntersectRect(&area, &area, std::array{RECT{0, 0, picture.width, picture.height}}.data());
  RECT box{area.right, area.bottom, area.left - 1, area.top - 1};
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      if (!IsInk(picture.At(x, y))) continue;
      box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x),
             std::max<LONG>(box.bottom, y)};
    }
  }
  return box;
}

Picture OnScreen(MainWindowControl control) {
  HWND window = test::ControlWindow(MainWindow, control);
  RECT place{};
  GetWindowRect(window, &place);
  return {place.right - place.left, place.bottom - place.top, test::ScreenPixels(window)};
}

HFONT FontOf(MainWindowControl control) {
  return reinterpret_cast<HFONT>(
      SendMessageW(test::ControlWindow(MainWindow, control), WM_GETFONT, 0, 0));
}

std::wstring CaptionOf(MainWindowControl control) {
  return test::WideText(test::ControlWindow(MainWindow, control));
}

// The caption of the control as DrawText puts it with its top-left corner at `origin`, in
// black, on the background the screen shows: each row in the colour of the column `clear`,
// which the caption does not reach. "&" underlines the next character unless the format says
// otherwise.
Picture Reference(MainWindowControl control, const Picture& seen, int clear, POINT origin,
                  const std::wstring& text, UINT format = 0) {
  Picture picture{seen.width, seen.height, std::vector<COLORREF>(seen.pixels.size())};
  UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), seen.width, -seen.height, 1, 32, BI_RGB};
  void* bits = nullptr;
  UniqueBitmap bitmap(CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap) return picture;
  {
    SelectedObject selectedBitmap(dc.get(), bitmap.get());
    SelectedObject selectedFont(dc.get(), FontOf(control));
    for (int y = 0; y < seen.height; ++y) {
      SetDCBrushColor(dc.get(), seen.At(clear, y));
      const RECT row{0, y, seen.width, y + 1};
      FillRect(dc.get(), &row, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    }
    SetBkMode(dc.get(), TRANSPARENT);
    SetTextColor(dc.get(), RGB(0, 0, 0));
    RECT place{origin.x, origin.y, seen.width, seen.height};
    DrawTextW(dc.get(), text.c_str(), static_cast<int>(text.size()), &place,
              DT_SINGLELINE | DT_LEFT | DT_TOP | DT_NOCLIP | format);
    GdiFlush();
  }
  const auto* pixels = static_cast<const uint32_t*>(bits);
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
    picture.pixels[i] = RGB(pixels[i] >> 16 & 0xFF, pixels[i] >> 8 & 0xFF, pixels[i] & 0xFF);
  }
  return picture;
}

// The width of the caption as drawn (a marking "&" takes no room) and the height of a line.
SIZE CaptionSize(HFONT font, std::wstring caption) {
  std::erase(caption, L'&');
  UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
  SelectedObject selectedFont(dc.get(), font);
  SIZE size{}, line{};
  GetTextExtentPoint32W(dc.get(), caption.c_str(), static_cast<int>(caption.size()), &size);
  GetTextExtentPoint32W(dc.get(), L"a", 1, &line);
  return {size.cx, line.cy};
}

// Where a push button's caption starts: centred both ways in the face inside the band, four
// pixels in from each edge.
RECT PushButtonFace(const Picture& button) { return {4, 4, button.width - 4, button.height - 4}; }
POINT CentredCaption(const RECT& face, SIZE caption) {
  return {face.left + (face.right - face.left - caption.cx) / 2,
          face.top + (face.bottom - face.top - caption.cy) / 2};
}

std::string Describe(const RECT& box) {
  std::ostringstream text;
  text << "(" << box.left << ", " << box.top << ") to (" << box.right << ", " << box.bottom << ")";
  return text.str();
}

// The ink of the caption on the screen inside `area` lies where DrawText puts it with its
// corner at `origin`.
void ExpectCaptionAt(MainWindowControl control, RECT area, int clear, POINT origin) {
  const Picture seen = OnScreen(control);
  const RECT expected = InkBox(Reference(control, seen, clear, origin, CaptionOf(control)), area);
  ASSERT_GE(expected.right, expected.left) << "no ink in the reference";
  const RECT seenInk = InkBox(seen, area);
  EXPECT_TRUE(EqualRect(&seenInk, &expected))
      << "seen " << Describe(seenInk) << ", expected " << Describe(expected);
}

// The reference has no "&": a caption that showed its mark would be wider.
TEST_F(ThemedMainWindow, PushButtonCaptionsAreCentred) {
  MovePointerAway();
  for (MainWindowControl button : {StartStopButton, AboutButton}) {
    SCOPED_TRACE(MainWindow.controls[button].name);
    const RECT face = PushButtonFace(OnScreen(button));
    ExpectCaptionAt(button, face, face.left,
                    CentredCaption(face, CaptionSize(FontOf(button), CaptionOf(button))));
  }
}

// The caption of a check box or radio button starts 18 pixels from the left edge, where its
// box is, and is centred on its height. (The box's cell takes the first 16 pixels.)
TEST_F(ThemedMainWindow, CheckAndRadioCaptionsStartEighteenPixelsFromTheBox) {
  MovePointerAway();
  SetFocus(test::ControlWindow(MainWindow, CountEdit));  // no focus rectangle round a caption
  for (MainWindowControl control :
       std::initializer_list<MainWindowControl>{FlashCheck, CountdownRadio, AtTimeRadio}) {
    SCOPED_TRACE(MainWindow.controls[control].name);
    RECT client{};
    GetClientRect(test::ControlWindow(MainWindow, control), &client);
    const SIZE caption = CaptionSize(FontOf(control), CaptionOf(control));
    ASSERT_LE(caption.cx, client.right - 18) << "the caption takes more than one line";
    ExpectCaptionAt(control, {16, 0, client.right, client.bottom}, 16,
                    {18, (client.bottom - caption.cy) / 2});
  }
}

// "启动定时器(&E)": the E is underlined.
TEST_F(ThemedMainWindow, TheAccessKeyIsUnderlined) {
  MovePointerAway();
  const Picture seen = OnScreen(StartStopButton);
  std::wstring caption = CaptionOf(StartStopButton);
  const RECT face = PushButtonFace(seen);
  const POINT origin = CentredCaption(face, CaptionSize(FontOf(StartStopButton), caption));
  const Picture marked = Reference(StartStopButton, seen, face.left, origin, caption);
  std::erase(caption, L'&');
  const Picture plain = Reference(StartStopButton, seen, face.left, origin, caption, DT_NOPREFIX);
  // The underline: the ink the marked caption has and the plain one has not.
  int underline = 0, shown = 0;
  for (int y = 0; y < seen.height; ++y) {
    for (int x = 0; x < seen.width; ++x) {
      if (!IsInk(marked.At(x, y)) || IsInk(plain.At(x, y))) continue;
      ++underline;
      if (IsInk(seen.At(x, y))) ++shown;
    }
  }
  ASSERT_GE(underline, 3) << "no underline in the reference";
  EXPECT_EQ(shown, underline) << "the underline is missing or elsewhere";
}

}  // namespace
}  // namespace tamrivo
