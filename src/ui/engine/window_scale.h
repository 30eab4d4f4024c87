// A top-level window at its DPI: the outer size and place that its form's numbers (written for
// 96 dpi) give there, and the move to a new DPI when the window comes onto a monitor of
// another scale. Internal to the layer.
#pragma once

#include <windows.h>

#include "ui/engine/form.h"
#include "ui/engine/window_instance.h"

namespace tamrivo {

// The styles and extended styles of a form's top-level window.
DWORD WindowStyleOf(const Form& form);
DWORD WindowExStyleOf(const Form& form);

// The outer size at the DPI of a window whose outer size at 96 dpi is `outer`: the client area
// scaled, in the frame that the system draws at that DPI. And back, for a window of that outer
// size at the DPI.
SIZE OuterSizeForDpi(SIZE outer, DWORD style, DWORD exStyle, UINT dpi);
SIZE DesignOuterSize(SIZE outer, DWORD style, DWORD exStyle, UINT dpi);

// Where the form's window lies at the DPI: centred on the screen, in the bottom-right corner of
// the work area, or at its stored place.
RECT FormWindowRect(const Form& form, UINT dpi);

// The window's outer size now in the form's numbers (a handler may have resized it since it
// was loaded); and the outer size that gives at another DPI, in that DPI's frame.
SIZE DesignOuterSizeOf(const WindowInstance& window);
SIZE OuterSizeAtDpi(const WindowInstance& window, UINT dpi);

// WM_DPICHANGED: the controls, fonts and icons are laid out for the new DPI, the window takes
// the rectangle that the system suggests and everything is painted again.
void ChangeWindowDpi(WindowInstance& window, UINT dpi, const RECT& suggested);

}  // namespace tamrivo
