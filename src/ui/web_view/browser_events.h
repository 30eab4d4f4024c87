// The browser's events as the view raises them. The browser calls its container's IDispatch
// with a DWebBrowserEvents2 number and the arguments; ReadBrowserNotification reads and checks
// them and says which event of the view they make, and what else the view takes from them.
// The site (browser_site.h) does the rest. Internal to the web view.
#pragma once

#include <oaidl.h>

#include <cstdint>
#include <optional>

#include "services/text.h"
#include "ui/engine/form.h"

namespace tamrivo {

struct BrowserNotification {
  std::optional<WebViewEvent> event;  // none: nothing to raise
  OwnedText text;                     // the address, status text or title the event carries
  int32_t number = 0;                 // the percentage, or the command
  bool enabled = false;               // the command's state
  // The browser's flag that a handler's false sets, where the event can be cancelled.
  VARIANT_BOOL* cancel = nullptr;
  // The address under way has become the current one (or has failed) before the event.
  bool endsNavigation = false;

  WebViewEventArgs Args() const {
    return {.text = text.get(), .number = number, .enabled = enabled};
  }
};

// One notification of the browser, by its number. Each argument is checked before use: the
// caller is another component and owes us nothing. A number the view does not use, or
// arguments that are not what the number promises, give a notification without an event.
BrowserNotification ReadBrowserNotification(DISPID id, const DISPPARAMS* params);

}  // namespace tamrivo
