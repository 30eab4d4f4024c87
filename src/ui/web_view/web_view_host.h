// The host of a web view: a plain child window of the layer's own class that holds the view
// in its extra bytes, keeps the browser covering its client area, passes the focus on to it,
// makes a deferred browser when first shown, and closes the view when it goes. Internal to
// the layer.
#pragma once

#include <windows.h>

namespace tamrivo {

// The window class of the hosts; registered before the first control is made.
inline constexpr wchar_t kWebViewHostClass[] = L"Tamrivo.WebView";
void RegisterWebViewHostClass();

}  // namespace tamrivo
