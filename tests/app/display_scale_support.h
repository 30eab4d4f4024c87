// What the display-scale tests share: the scale of the run, the form's numbers scaled, and
// measurements of fonts, icons and texts in the live windows.
#pragma once

#include <windows.h>

#include <string>

#include "ui/engine/form.h"

namespace tamrivo::test {

// The DPI this run was started for: TAMRIVO_DPI, which also chose the Wine prefix; 96 without.
UINT RowDpi();

// A number of the form, written for 96 dpi, at the DPI.
inline int Scaled(int value, UINT dpi) { return MulDiv(value, static_cast<int>(dpi), 96); }

// As the system reports them: a window's DPI, and the frame of a top-level window of that
// style at a DPI (left and top as negative numbers, as AdjustWindowRectEx gives them).
UINT DpiOfWindow(HWND window);
RECT FrameAt(DWORD style, UINT dpi);

// A control's place relative to its parent's client area.
RECT PlaceInParent(HWND control);

LOGFONTW FontOf(HWND window);
// The height of the system's default GUI font at 96 dpi (11 or 12 pixels, by the display
// language); the system makes it at its own DPI.
LONG DefaultFontHeight();
int IconWidth(HICON icon);

// "" when the text, in the control's font, fits the part of the control where it is drawn,
// or is cut no more than the form's own numbers cut it at 96 dpi (scaled); otherwise what does
// not fit. GBK text.
std::string CutText(HWND control, const ControlRecord& record, const std::string& text, UINT dpi);

}  // namespace tamrivo::test
