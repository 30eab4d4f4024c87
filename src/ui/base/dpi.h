// Display scale. Forms and the themed look are written in pixels of a 96-dpi screen; each
// window shows them at its own DPI, which the monitor it lies on decides. Every number is
// scaled here, in one way: MulDiv by the DPI over 96, rounded to the nearest pixel.
//
// The DPI is asked of the system each time (a window moved to another monitor has another
// one); nothing here keeps it. The functions that per-monitor awareness brought (Windows 10
// 1607) are looked up at run time: where they are missing, the system DPI is every window's
// DPI, and the system's own functions answer for it. Internal to the layer.
#pragma once

#include <windows.h>

namespace tamrivo {

// The DPI that forms and the look are written for.
inline constexpr UINT kDesignDpi = USER_DEFAULT_SCREEN_DPI;  // 96

// The DPI of the primary monitor at log-on, which the shell's notification area uses.
UINT SystemDpi();
// The DPI the window is shown at now.
UINT WindowDpi(HWND window);

// A length or coordinate written for 96 dpi, at `dpi`; and back. For a DPI of 96 and more,
// a number scaled and scaled back is the number again.
inline int Scale(int value, UINT dpi) {
  return MulDiv(value, static_cast<int>(dpi), static_cast<int>(kDesignDpi));
}
inline int Unscale(int value, UINT dpi) {
  return MulDiv(value, static_cast<int>(kDesignDpi), static_cast<int>(dpi));
}
// A place: its corner and its size, each scaled on its own. A size rounded on its own is never
// more than half a pixel from the exact one, so a text that fits at 96 dpi still fits; two
// controls that touch may overlap by a pixel.
RECT ScaleRect(const RECT& rect, UINT dpi);
RECT UnscaleRect(const RECT& rect, UINT dpi);

// WM_GETDPISCALEDSIZE, which Windows 10 1703 sends before WM_DPICHANGED; the headers name it
// only for builds aimed at that version.
inline constexpr UINT kGetDpiScaledSizeMessage = 0x02E4;

// The DPI that a WM_DPICHANGED brings, or 0 when its wParam is not one the system sends:
// both halves alike, within the scales a monitor can have.
UINT DpiOfDpiChange(WPARAM wParam);
// The DPI that a WM_GETDPISCALEDSIZE brings in wParam, or 0 when it is outside those scales.
UINT DpiOfScaledSizeQuery(WPARAM wParam);

// GetSystemMetrics for a window of that DPI.
int SystemMetricForDpi(int index, UINT dpi);

// The frame that a top-level window of these styles has around its client area at that DPI:
// the amounts AdjustWindowRectEx adds on each side (left and top as positive numbers).
RECT FrameForDpi(DWORD style, DWORD exStyle, UINT dpi);

}  // namespace tamrivo
