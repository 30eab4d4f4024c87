/*
 * Holds a web view's state and drives its browser through a BrowserSite. The constructor puts the
 * view in the host's first extra slot, where the host's procedure finds it. CreateBrowser embeds
 * the site and pushes Offline, Silent and the text size before any first navigation. Read and
 * Write serve the kind's properties from the browser when there is one and from the stored
 * settings when there is not. Navigate keeps the requested address as pending until
 * NavigationEnded clears it. The free functions at the end reach a control's view through
 * WebViewOf.
 */
#include "ui/web_view/web_view.h"

#include <exdisp.h>

#include <string>
#include <utility>

#include "ui/base/text_encoding.h"
#include "ui/web_view/browser_site.h"

namespace tamrivo {
namespace {

// A BSTR owned for the length of a call.
class Bstr {
 public:
  // SysAllocStringLen copies by length, so embedded nulls are kept and no terminator is needed in
  // text.
  explicit Bstr(const std::wstring& text)
      : s_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
  Bstr() = default;
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  ~Bstr() { SysFreeString(s_); }
  BSTR get() const { return s_; }
  // The held string is freed and nulled first, so an out-parameter call neither leaks the previous
  // one nor sees it.
  BSTR* put() {
    SysFreeString(s_);
    s_ = nullptr;
    return &s_;
  }
  // A null BSTR converts as empty text, and SysStringLen gives the full length rather than
  // stopping at a null.
  OwnedText Gbk() const {
    return GbkFromWide(s_ ? std::wstring_view(s_, SysStringLen(s_)) : std::wstring_view());
  }

 private:
  BSTR s_ = nullptr;
};

}  // namespace

WebView::WebView(HWND host, const ControlRecord& record, const WebViewSettings& settings)
    : host_(host),
      record_(&record),
      fontSize_(settings.fontSize),
      offline_(settings.offline),
      silent_(settings.silent),
      initialUrl_(OwnedText::Copy(settings.url)) {
  SetWindowLongPtrW(host_, 0, reinterpret_cast<LONG_PTR>(this));
}

WebView::~WebView() {
  Close();
  // The slot is reset only while the window lives and still names this view; after WM_DESTROY the
  // host has already zeroed it.
  if (IsWindow(host_) && GetWindowLongPtrW(host_, 0) == reinterpret_cast<LONG_PTR>(this)) {
    SetWindowLongPtrW(host_, 0, 0);
  }
}

bool WebView::CreateBrowser() {
  site_.reset(new BrowserSite(this, host_));
  // A failed Embed goes through Close, so site_ ends null, HasBrowser is false and the host stays
  // empty.
  if (!site_->Embed()) {
    Close();
    return false;
  }
  IWebBrowser2* browser = site_->Browser();
  // Offline and Silent are set before the first navigation, so the first page loads under them.
  browser->put_Offline(offline_ ? VARIANT_TRUE : VARIANT_FALSE);
  browser->put_Silent(silent_ ? VARIANT_TRUE : VARIANT_FALSE);
  ApplyTextSize();  // there is no document yet: the browser may well refuse it
  if (!initialUrl_.is_null()) Navigate(initialUrl_.view());
  return true;
}

void WebView::CreateDueBrowser() {
  // The flag is cleared before creating, so a browser that fails is not tried again on each show
  // or navigation.
  if (!browserDue_) return;
  browserDue_ = false;
  CreateBrowser();
}

bool WebView::HasBrowser() const { return site_ && site_->Browser(); }
IUnknown* WebView::Browser() const { return HasBrowser() ? site_->Browser() : nullptr; }

void WebView::ApplyTextSize() {
  if (!HasBrowser()) return;
  VARIANT size;
  VariantInit(&size);
  V_VT(&size) = VT_I4;
  V_I4(&size) = FontSizeToApply(fontSize_);
  // The result is ignored: if the browser refuses, fontSize_ keeps the new value and Read still
  // returns it.
  site_->Browser()->ExecWB(OLECMDID_ZOOM, OLECMDEXECOPT_DONTPROMPTUSER, &size, nullptr);
}

void WebView::Navigate(std::string_view gbkUrl) {
  // A deferred browser is made here, so writing Url to a hidden view creates it. Without a browser
  // the address is dropped.
  CreateDueBrowser();
  if (!HasBrowser()) return;
  // The address is stored before navigating, so Url reads the requested address until
  // NavigationEnded, even while get_LocationURL still gives the old page.
  pendingUrl_ = OwnedText::Copy(gbkUrl);
  const Bstr url(WideFromGbk(gbkUrl));
  VARIANT empty;
  VariantInit(&empty);
  VARIANT flags;
  VariantInit(&flags);
  V_VT(&flags) = VT_I4;
  V_I4(&flags) = 0;
  // Flags 0 and VT_EMPTY for the target frame, the post data and the headers ask for a plain
  // navigation in this browser.
  site_->Browser()->Navigate(url.get(), &flags, &empty, &empty, &empty);
}

void WebView::NavigationEnded() { pendingUrl_ = OwnedText(); }

PropertyValue WebView::Read(int32_t property) {
  IWebBrowser2* browser = HasBrowser() ? site_->Browser() : nullptr;
  switch (property) {
    case kFontSize.number: return fontSize_;
    case kOffline.number: {
      VARIANT_BOOL value = offline_ ? VARIANT_TRUE : VARIANT_FALSE;
      if (browser) browser->get_Offline(&value);
      return int32_t{value != VARIANT_FALSE ? 1 : 0};
    }
    case kSilent.number: {
      VARIANT_BOOL value = silent_ ? VARIANT_TRUE : VARIANT_FALSE;
      if (browser) browser->get_Silent(&value);
      return int32_t{value != VARIANT_FALSE ? 1 : 0};
    }
    case kUrl.number: {
      // A navigation under way answers with its requested address, and without a browser the
      // pending one is all there is.
      if (!pendingUrl_.is_null() || !browser) return OwnedText::Copy(pendingUrl_.view());
      Bstr location;
      // A failed query reads as null text, not as a stale address.
      if (FAILED(browser->get_LocationURL(location.put()))) return OwnedText();
      return location.Gbk();
    }
    case kStatusText.number: return OwnedText::Copy(statusText_.view());
    case kPageCaption.number: {
      Bstr title;
      if (!browser || FAILED(browser->get_LocationName(title.put()))) return OwnedText();
      return title.Gbk();
    }
    default: return int32_t{0};
  }
}

void WebView::Write(int32_t property, const PropertyValue& value) {
  // number is null for a non-integer value, so the integer properties ignore a value of the wrong
  // type.
  const int32_t* number = std::get_if<int32_t>(&value);
  IWebBrowser2* browser = HasBrowser() ? site_->Browser() : nullptr;
  switch (property) {
    case kFontSize.number:
      if (!number) return;
      // The value is stored even without a browser, so a later CreateBrowser applies it.
      fontSize_ = *number;
      ApplyTextSize();
      return;
    case kOffline.number:
      if (!number) return;
      offline_ = *number != 0;
      if (browser) browser->put_Offline(offline_ ? VARIANT_TRUE : VARIANT_FALSE);
      return;
    case kSilent.number:
      if (!number) return;
      silent_ = *number != 0;
      if (browser) browser->put_Silent(silent_ ? VARIANT_TRUE : VARIANT_FALSE);
      return;
    case kUrl.number:
      if (const OwnedText* text = std::get_if<OwnedText>(&value)) Navigate(text->view());
      return;
    default: return;  // the others are read only
  }
}

bool WebView::OfferMessage(const MSG& message) {
  return site_ && site_->TranslateAccelerator(message);
}

void WebView::OnSize() {
  if (site_) site_->Resize();
}

void WebView::OnSetFocus() {
  if (site_ && site_->BrowserWindow()) SetFocus(site_->BrowserWindow());
}

void WebView::Close() {
  // Taken out first: the browser's last notifications may reach the view while it goes.
  ComPtr<BrowserSite> site(std::move(site_));
  if (site) site->Close();
}

bool WebView::Raise(WebViewEvent event, const WebViewEventArgs& args) {
  const WebViewHandlers* handlers = record_->settings.webViewHandlers;
  // With no handler table, or no handler bound to this event, the event counts as not cancelled.
  const WebViewHandler handler =
      handlers ? handlers->bound[static_cast<std::size_t>(event)] : nullptr;
  return handler ? handler(event, args) : true;
}

void SetUpWebView(ControlInstance& control) {
  // A view that cannot be made, for want of good settings or of the browser, stays an empty
  // host: the rest of its window still works.
  const ControlSettings& stored = control.record->settings;
  const std::optional<WebViewSettings> settings =
      ReadWebViewSettings(stored.webViewFrom ? stored.webViewFrom() : stored.webView);
  if (!settings) return;
  auto view = std::make_unique<WebView>(control.hwnd, *control.record, *settings);
  // A hidden view without an address would hold a blank page that nobody sees: its browser is
  // made when the view is first shown or given an address. Loading the browser control takes
  // longer and more memory than the rest of the window.
  if (!control.visible && settings->url.empty()) {
    view->DeferBrowser();
  } else {
    // The result is ignored: after a failure the view is still installed and reads its stored
    // settings.
    view->CreateBrowser();
  }
  control.state = std::move(view);
}

WebView* WebViewOf(const ControlInstance& control) {
  // The static_cast relies on a WebView-kind control's state being a WebView.
  return control.kind() == ControlKind::WebView ? static_cast<WebView*>(control.state.get())
                                                : nullptr;
}

bool OfferWebViewKey(ControlInstance& control, const MSG& message) {
  WebView* view = WebViewOf(control);
  return view && view->OfferMessage(message);
}

PropertyValue ReadWebViewProperty(const ControlInstance& control, int32_t property) {
  WebView* view = WebViewOf(control);
  return view ? view->Read(property) : PropertyValue(int32_t{0});
}

void WriteWebViewProperty(ControlInstance& control, int32_t property, const PropertyValue& value) {
  if (WebView* view = WebViewOf(control)) view->Write(property, value);
}

}  // namespace tamrivo
