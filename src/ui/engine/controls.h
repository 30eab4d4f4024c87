// The native controls of a window: created from the control records, coloured, stacked, and
// their helpers (timer period, click, text). Internal to the layer.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "ui/engine/window_instance.h"

namespace tamrivo {

// Creates every control of the window hidden, each inside its parent, with the form's place
// and size at the window's DPI, its disabled state and kind settings, and stacks them in form
// order (the first on top). Timers get no window; those with a period start. False when a
// control cannot be made.
bool CreateControls(WindowInstance& window);

// Stacks the controls in form order, each among its parent's children with the first on top,
// unless they stand so already.
void StackInFormOrder(const WindowInstance& window);

// Shows the controls whose record is visible, without activating anything.
void ShowVisibleControls(const WindowInstance& window);

// The record's place at the DPI, relative to its parent: the form's numbers scaled.
RECT ControlRect(const ControlRecord& record, UINT dpi);
// A control's place relative to its parent now, in the form's numbers (96 dpi).
RECT DesignPlace(const WindowInstance& window, HWND control);
// Lays every control out again for the window's new DPI: each keeps its place in the form's
// numbers and takes the size, font and kind's layout of the new DPI. Sets window.dpi.
void ChangeControlsDpi(WindowInstance& window, UINT dpi);

// Text and background of a control for WM_CTLCOLOR*; null leaves the colours to the system.
HBRUSH ControlColours(const WindowInstance& window, int32_t index, HDC dc);

// Stores a timer's period and starts or stops its native timer: runs while the period > 0;
// a negative period stores 0; the same period again leaves a running timer alone. A timer
// that cannot be started stores 0.
void SetTimerPeriod(WindowInstance& window, int32_t index, int32_t period);
inline UINT_PTR TimerIdOf(int32_t index) { return static_cast<UINT_PTR>(index) + 1; }
// The timer control of a WM_TIMER id, or -1 for an id that is not one of ours: another program
// can post any id, 0 and the largest values included.
inline int32_t TimerIndexOf(UINT_PTR id, std::size_t controlCount) {
  return id >= 1 && id <= controlCount ? static_cast<int32_t>(id - 1) : -1;
}

// A click on the control, by the mouse or by its access key: the kind's own action on its
// state, then its clicked event.
void ClickControl(WindowInstance& window, int32_t index);

// The live text of a native window, in UTF-16.
std::wstring NativeText(HWND window);

}  // namespace tamrivo
