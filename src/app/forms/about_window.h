// AboutWindow: what the program is and who makes it, with the advertisement page. Opened
// modally by AboutRequested; closed by its close box or Esc.
#pragma once

#include <cstdint>

#include "ui/engine/form.h"

namespace tamrivo {

extern const Form AboutWindow;

// The controls in form order, with their kinds: the first lies on top. As MainWindow's list
// (main_window.h), it gives AboutWindowControl, kAboutWindowRows and a typed constant per
// control.
// clang-format off
#define TAMRIVO_ABOUT_WINDOW_CONTROLS(ROW) \
  ROW(ContactLabel, Label)           /* 标签2 */ \
  ROW(SupportLabel, Label)           /* 标签1 */ \
  ROW(LeftMask, PictureBox)          /* 图片框3 */ \
  ROW(TopMask, PictureBox)           /* 图片框1 */ \
  ROW(AboutAdView, WebView)          /* 超文本浏览框1 */ \
  ROW(AboutText, TransparentLabel)   /* 透明标签1 */
// clang-format on

TAMRIVO_FORM_CONTROLS(AboutWindow, TAMRIVO_ABOUT_WINDOW_CONTROLS)

// The texts, for the tests that read them back from the live window.
extern const char kAboutText[];
extern const char kSupportText[];
extern const char kContactText[];

}  // namespace tamrivo
