/*
 * Window procedure of the web view host. It finds the view in the window's first extra slot and
 * passes it size, focus, the first show and destruction. It runs through Guarded, so no exception
 * reaches the system's dispatch.
 */
#include "ui/web_view/web_view_host.h"

#include "ui/base/callback_guard.h"
#include "ui/base/window_class.h"
#include "ui/web_view/web_view.h"

namespace tamrivo {
namespace {

LRESULT CALLBACK HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  return Guarded([&]() -> LRESULT {
    auto* view = reinterpret_cast<WebView*>(GetWindowLongPtrW(hwnd, 0));
    switch (message) {
      case WM_SIZE:
        if (view) view->OnSize();
        return 0;
      case WM_SETFOCUS:
        if (view) view->OnSetFocus();
        return 0;
      case WM_SHOWWINDOW:
        // A nonzero wParam means the window is being shown; hiding it never creates the browser.
        if (view && wParam) view->CreateDueBrowser();
        return DefWindowProcW(hwnd, message, wParam, lParam);
      case WM_DESTROY:
        if (view) view->Close();
        // The slot is cleared after Close, so later messages find no view and the view's
        // destructor leaves the window alone.
        SetWindowLongPtrW(hwnd, 0, 0);
        return 0;
      default: return DefWindowProcW(hwnd, message, wParam, lParam);
    }
  });
}

}  // namespace

void RegisterWebViewHostClass() {
  RegisterWindowClassOnce({.name = kWebViewHostClass,
                           .procedure = HostProc,
                           .style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW,
                           .background = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))});
}

}  // namespace tamrivo
