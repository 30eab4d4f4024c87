#include "ui/engine/window_scale.h"

#include "ui/base/dpi.h"
#include "ui/engine/controls.h"
#include "ui/engine/window_icon.h"

namespace tamrivo {

DWORD WindowStyleOf(const Form& form) {
  DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN;
  // The caption buttons need the system menu: without it there is no close box.
  if (form.closeBox) style |= WS_SYSMENU;
  if (form.closeBox && form.minimizeBox) style |= WS_MINIMIZEBOX;
  if (form.closeBox && form.maximizeBox) style |= WS_MAXIMIZEBOX;
  return style;
}

DWORD WindowExStyleOf(const Form& form) { return form.alwaysOnTop ? WS_EX_TOPMOST : 0; }

SIZE OuterSizeForDpi(SIZE outer, DWORD style, DWORD exStyle, UINT dpi) {
  const RECT designFrame = FrameForDpi(style, exStyle, kDesignDpi);
  const RECT frame = FrameForDpi(style, exStyle, dpi);
  const LONG clientWidth = outer.cx - designFrame.left - designFrame.right;
  const LONG clientHeight = outer.cy - designFrame.top - designFrame.bottom;
  return {Scale(clientWidth, dpi) + frame.left + frame.right,
          Scale(clientHeight, dpi) + frame.top + frame.bottom};
}

SIZE DesignOuterSize(SIZE outer, DWORD style, DWORD exStyle, UINT dpi) {
  const RECT designFrame = FrameForDpi(style, exStyle, kDesignDpi);
  const RECT frame = FrameForDpi(style, exStyle, dpi);
  const LONG clientWidth = outer.cx - frame.left - frame.right;
  const LONG clientHeight = outer.cy - frame.top - frame.bottom;
  return {Unscale(clientWidth, dpi) + designFrame.left + designFrame.right,
          Unscale(clientHeight, dpi) + designFrame.top + designFrame.bottom};
}

RECT FormWindowRect(const Form& form, UINT dpi) {
  const SIZE size =
      OuterSizeForDpi({form.width, form.height}, WindowStyleOf(form), WindowExStyleOf(form), dpi);
  POINT place{Scale(form.left, dpi), Scale(form.top, dpi)};
  if (form.placement == Placement::Centred) {
    // On the whole screen, not its work area.
    place = {(GetSystemMetrics(SM_CXSCREEN) - size.cx) / 2,
             (GetSystemMetrics(SM_CYSCREEN) - size.cy) / 2};
  } else if (form.placement == Placement::BottomRight) {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    place = {work.right - size.cx, work.bottom - size.cy};
  }
  return {place.x, place.y, place.x + size.cx, place.y + size.cy};
}

namespace {
DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)); }
DWORD ExStyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)); }
}  // namespace

SIZE DesignOuterSizeOf(const WindowInstance& window) {
  RECT place{};
  GetWindowRect(window.hwnd, &place);
  return DesignOuterSize({place.right - place.left, place.bottom - place.top}, StyleOf(window.hwnd),
                         ExStyleOf(window.hwnd), window.dpi);
}

SIZE OuterSizeAtDpi(const WindowInstance& window, UINT dpi) {
  return OuterSizeForDpi(DesignOuterSizeOf(window), StyleOf(window.hwnd), ExStyleOf(window.hwnd),
                         dpi);
}

void ChangeWindowDpi(WindowInstance& window, UINT dpi, const RECT& suggested) {
  const uint64_t serial = window.serial;
  ChangeControlsDpi(window, dpi);
  SetWindowIcons(window);
  // Its moved and resized events run here, and their handlers may destroy the window.
  SetWindowPos(window.hwnd, nullptr, suggested.left, suggested.top,
               suggested.right - suggested.left, suggested.bottom - suggested.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  if (!FindInstanceBySerial(serial)) return;
  RedrawWindow(window.hwnd, nullptr, nullptr,
               RDW_ERASE | RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
}

}  // namespace tamrivo
