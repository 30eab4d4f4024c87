#include "ui/base/dpi.h"

#include "ui/base/handles.h"

namespace tamrivo {
namespace {

// The per-monitor functions of user32, or null on a system that lacks them.
struct PerMonitorFunctions {
  UINT(WINAPI* dpiForWindow)(HWND) = nullptr;
  UINT(WINAPI* dpiForSystem)() = nullptr;
  int(WINAPI* systemMetricsForDpi)(int, UINT) = nullptr;
  BOOL(WINAPI* adjustWindowRectExForDpi)(RECT*, DWORD, BOOL, DWORD, UINT) = nullptr;

  PerMonitorFunctions() {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (!user32) return;
    Find(user32, "GetDpiForWindow", dpiForWindow);
    Find(user32, "GetDpiForSystem", dpiForSystem);
    Find(user32, "GetSystemMetricsForDpi", systemMetricsForDpi);
    Find(user32, "AdjustWindowRectExForDpi", adjustWindowRectExForDpi);
  }

  template <typename Function>
  static void Find(HMODULE module, const char* name, Function& function) {
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  }
};

// Looked up once: which functions the system has does not change while the process runs.
const PerMonitorFunctions& Functions() {
  static const PerMonitorFunctions functions;
  return functions;
}

// The limits of a DPI that WM_DPICHANGED and WM_GETDPISCALEDSIZE can bring: Windows scales a
// monitor from 100% to 500%; anything far outside that comes from somewhere else.
constexpr UINT kLowestDpi = kDesignDpi / 2;
constexpr UINT kHighestDpi = kDesignDpi * 10;

}  // namespace

UINT SystemDpi() {
  if (Functions().dpiForSystem) return Functions().dpiForSystem();
  WindowDc screen(nullptr);
  const int dpi = screen.get() ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 0;
  return dpi > 0 ? static_cast<UINT>(dpi) : kDesignDpi;
}

UINT WindowDpi(HWND window) {
  if (Functions().dpiForWindow && window) {
    if (const UINT dpi = Functions().dpiForWindow(window)) return dpi;
  }
  return SystemDpi();
}

RECT ScaleRect(const RECT& rect, UINT dpi) {
  const int left = Scale(rect.left, dpi), top = Scale(rect.top, dpi);
  return {left, top, left + Scale(rect.right - rect.left, dpi),
          top + Scale(rect.bottom - rect.top, dpi)};
}

RECT UnscaleRect(const RECT& rect, UINT dpi) {
  const int left = Unscale(rect.left, dpi), top = Unscale(rect.top, dpi);
  return {left, top, left + Unscale(rect.right - rect.left, dpi),
          top + Unscale(rect.bottom - rect.top, dpi)};
}

UINT DpiOfDpiChange(WPARAM wParam) {
  const UINT x = LOWORD(wParam), y = HIWORD(wParam);
  if (x != y || wParam > 0xFFFFFFFF) return 0;
  return DpiOfScaledSizeQuery(y);
}

UINT DpiOfScaledSizeQuery(WPARAM wParam) {
  return wParam >= kLowestDpi && wParam <= kHighestDpi ? static_cast<UINT>(wParam) : 0;
}

int SystemMetricForDpi(int index, UINT dpi) {
  if (Functions().systemMetricsForDpi) return Functions().systemMetricsForDpi(index, dpi);
  // Before Windows 10 1607: the metrics of the system DPI, the only ones the system has.
  return GetSystemMetrics(index);
}

RECT FrameForDpi(DWORD style, DWORD exStyle, UINT dpi) {
  RECT frame{};
  if (Functions().adjustWindowRectExForDpi) {
    Functions().adjustWindowRectExForDpi(&frame, style, FALSE, exStyle, dpi);
  } else {
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  }
  return {-frame.left, -frame.top, frame.right, frame.bottom};
}

}  // namespace tamrivo
