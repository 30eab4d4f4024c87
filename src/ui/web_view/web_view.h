// The web view kind: a host window (web_view_host.h) in which a small container
// (browser_site.h) embeds the system's browser control. The view keeps the control's settings,
// applies them to the browser and raises its events. Internal to the layer.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <cstdint>
#include <memory>

#include "services/web_view_settings.h"
#include "ui/base/handles.h"
#include "ui/engine/form.h"
#include "ui/engine/window.h"
#include "ui/engine/window_instance.h"

namespace tamrivo {

class BrowserSite;

// The state of a web view control (its ControlInstance's `state`).
class WebView : public KindState {
 public:
  WebView(HWND host, const ControlRecord& record, const WebViewSettings& settings);
  ~WebView() override;
  WebView(const WebView&) = delete;
  WebView& operator=(const WebView&) = delete;

  // Creates the browser inside the host and applies the settings: Offline and Silent, then the
  // text size, then one navigation when there is an address. False leaves the host empty.
  bool CreateBrowser();
  // Leaves the browser to be made, as CreateBrowser makes it, by the first navigation or the
  // first time the host is shown.
  void DeferBrowser() { browserDue_ = true; }
  void CreateDueBrowser();
  bool HasBrowser() const;
  // The browser control itself, for tests that talk to it as its events' source does; null
  // for an empty host.
  IUnknown* Browser() const;

  PropertyValue Read(int32_t property);
  void Write(int32_t property, const PropertyValue& value);

  // A key message offered first to the browser that has the focus; true when it took it.
  bool OfferMessage(const MSG& message);

  // Host window behaviour.
  void OnSize();
  void OnSetFocus();
  void Close();  // releases the browser, whose window dies with it

  // Called by the site for each of the browser's notifications; false cancels where a
  // notification can be cancelled.
  bool Raise(WebViewEvent event, const WebViewEventArgs& args);
  void NavigationEnded();  // the address being navigated to is the current one now
  void SetStatusText(OwnedText text) { statusText_ = std::move(text); }

 private:
  void Navigate(std::string_view gbkUrl);
  void ApplyTextSize();

  HWND host_;
  const ControlRecord* record_;
  int32_t fontSize_;
  bool offline_;
  bool silent_;
  bool browserDue_ = false;
  OwnedText initialUrl_;
  OwnedText pendingUrl_;  // the address of a navigation under way, empty when none
  OwnedText statusText_;
  ComPtr<BrowserSite> site_;  // given back by Close
};

// The parts of the web view kind's row.
// Makes the view of a control whose host window exists. Damaged stored settings, or a browser
// that cannot be created, leave the control an empty host: its window loads and works.
void SetUpWebView(ControlInstance& control);
// A key message, offered to the browser while the focus lies in the view; true when it took it.
bool OfferWebViewKey(ControlInstance& control, const MSG& message);
// The kind's own properties (kFontSize and those after it); an empty host reads 0 for each and
// ignores writes.
PropertyValue ReadWebViewProperty(const ControlInstance& control, int32_t property);
void WriteWebViewProperty(ControlInstance& control, int32_t property, const PropertyValue& value);

// The view of a web view control; null for an empty host or another kind.
WebView* WebViewOf(const ControlInstance& control);

}  // namespace tamrivo
