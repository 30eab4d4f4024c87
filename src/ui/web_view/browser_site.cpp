/*
 * Embeds a browser object in a host window and acts as its container: client site, in-place site
 * and frame, command target, and the sink for its DWebBrowserEvents2 events. Embed creates an
 * object of the configured class, gives it this site, subscribes to its events, activates it over
 * the host's client area and keeps its in-place interfaces. Close undoes those steps in reverse
 * order. Invoke reads each notification with ReadBrowserNotification, raises the matching view
 * event, and writes a handler's refusal back into the browser's cancel flag. The class and the
 * command observer are process-wide globals.
 */
#include "ui/web_view/browser_site.h"

#include "ui/base/callback_guard.h"
#include "ui/web_view/browser_events.h"
#include "ui/web_view/web_view.h"

namespace tamrivo {
namespace {

constexpr int kBrowserControlId = 59648;

// Embed reads this on every call, so a change affects only objects embedded afterwards.
CLSID g_browserClass = CLSID_WebBrowser;
ContainerCommandObserver g_commandObserver = nullptr;

template <typename T>
ComPtr<T> QueryFrom(IUnknown* object, REFIID iid) {
  ComPtr<T> result;
  // A null object or a failed query leaves the result empty, and every caller tests for that.
  if (object) object->QueryInterface(iid, reinterpret_cast<void**>(result.put()));
  return result;
}

}  // namespace

void SetBrowserClass(const CLSID& clsid) { g_browserClass = clsid; }
const CLSID& BrowserClass() { return g_browserClass; }
void SetContainerCommandObserver(ContainerCommandObserver observer) {
  g_commandObserver = observer;
}

bool BrowserSite::Embed() {
  if (FAILED(CoCreateInstance(BrowserClass(), nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER,
                              IID_IOleObject, reinterpret_cast<void**>(object_.put())))) {
    return false;
  }
  // Embed returns false at the first step that fails. Close tests each member before using it, so
  // it can also undo an embed that stopped partway.
  if (FAILED(object_->SetClientSite(static_cast<IOleClientSite*>(this)))) return false;
  browser_ = QueryFrom<IWebBrowser2>(object_.get(), IID_IWebBrowser2);
  if (!browser_) return false;
  // A failed subscription does not stop the embed. The view then gets no browser events, and
  // cookie_ stays 0.
  Advise();
  RECT client{};
  GetClientRect(host_, &client);
  if (FAILED(object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, static_cast<IOleClientSite*>(this),
                             0, host_, &client))) {
    return false;
  }
  inPlace_ = QueryFrom<IOleInPlaceObject>(object_.get(), IID_IOleInPlaceObject);
  activeObject_ = QueryFrom<IOleInPlaceActiveObject>(object_.get(), IID_IOleInPlaceActiveObject);
  if (inPlace_) inPlace_->GetWindow(&browserWindow_);
  if (browserWindow_) SetWindowLongPtrW(browserWindow_, GWLP_ID, kBrowserControlId);
  return true;
}

void BrowserSite::Close() {
  // Cleared first, so that notifications arriving during teardown reach no view: Raise then allows
  // them and Invoke skips the view.
  view_ = nullptr;
  // A cookie of 0 means no subscription, so Unadvise runs only after a successful Advise.
  if (cookie_ && object_) {
    auto points =
        QueryFrom<IConnectionPointContainer>(object_.get(), IID_IConnectionPointContainer);
    ComPtr<IConnectionPoint> point;
    if (points && SUCCEEDED(points->FindConnectionPoint(DIID_DWebBrowserEvents2, point.put()))) {
      point->Unadvise(cookie_);
    }
    cookie_ = 0;
  }
  if (inPlace_) inPlace_->InPlaceDeactivate();
  inPlace_.reset();
  activeObject_.reset();
  browser_.reset();
  if (object_) {
    // Clearing the client site after closing makes the object release its reference to this site.
    object_->Close(OLECLOSE_NOSAVE);
    object_->SetClientSite(nullptr);
    object_.reset();
  }
  // The browser window may already have gone with the object, so it is checked before it is
  // destroyed.
  if (browserWindow_ && IsWindow(browserWindow_)) DestroyWindow(browserWindow_);
  browserWindow_ = nullptr;
}

void BrowserSite::Resize() {
  RECT client{};
  GetClientRect(host_, &client);
  if (inPlace_) inPlace_->SetObjectRects(&client, &client);
  if (browserWindow_) {
    // GetClientRect returns an origin of 0,0, so right and bottom are the width and height.
    SetWindowPos(browserWindow_, nullptr, 0, 0, client.right, client.bottom,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

bool BrowserSite::TranslateAccelerator(const MSG& message) {
  MSG copy = message;
  // Only S_OK means the browser took the key; S_FALSE and failures give false.
  return activeObject_ && activeObject_->TranslateAccelerator(&copy) == S_OK;
}

STDMETHODIMP BrowserSite::QueryInterface(REFIID iid, void** out) noexcept {
  return Guarded([&]() -> HRESULT {
    if (!out) return E_POINTER;
    *out = nullptr;
    // Each interface id maps to the base that implements it. IUnknown always goes through
    // IOleClientSite, so every query for IUnknown returns the same pointer.
    if (iid == IID_IUnknown || iid == IID_IOleClientSite) {
      *out = static_cast<IOleClientSite*>(this);
    } else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite) {
      *out = static_cast<IOleInPlaceSite*>(this);
    } else if (iid == IID_IOleInPlaceUIWindow || iid == IID_IOleInPlaceFrame) {
      *out = static_cast<IOleInPlaceFrame*>(this);
    } else if (iid == IID_IParseDisplayName || iid == IID_IOleContainer) {
      *out = static_cast<IOleContainer*>(this);
    } else if (iid == IID_IOleCommandTarget) {
      *out = static_cast<IOleCommandTarget*>(this);
    } else if (iid == IID_IDispatch || iid == DIID_DWebBrowserEvents2) {
      *out = static_cast<IDispatch*>(this);
    } else {
      return E_NOINTERFACE;
    }
    // This reference belongs to the pointer handed out, as COM requires; GetContainer and
    // GetWindowContext do the same.
    AddRef();
    return S_OK;
  });
}

STDMETHODIMP_(ULONG) BrowserSite::Release() noexcept {
  return Guarded([&] {
    const ULONG left = --references_;
    // The count is read into a local because the members are gone after delete.
    if (left == 0) delete this;
    return left;
  });
}

STDMETHODIMP BrowserSite::GetContainer(IOleContainer** out) noexcept {
  return Guarded([&]() -> HRESULT {
    if (!out) return E_POINTER;
    *out = static_cast<IOleContainer*>(this);
    AddRef();
    return S_OK;
  });
}

STDMETHODIMP BrowserSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                           LPRECT position, LPRECT clip,
                                           LPOLEINPLACEFRAMEINFO info) noexcept {
  return Guarded([&]() -> HRESULT {
    if (!frame || !document || !position || !clip || !info) return E_POINTER;
    *frame = static_cast<IOleInPlaceFrame*>(this);
    AddRef();
    *document = nullptr;
    GetClientRect(host_, position);
    *clip = *position;
    info->fMDIApp = FALSE;
    info->hwndFrame = host_;
    info->haccel = nullptr;
    info->cAccelEntries = 0;
    return S_OK;
  });
}

STDMETHODIMP BrowserSite::OnPosRectChange(LPCRECT position) noexcept {
  return Guarded([&]() -> HRESULT {
    if (inPlace_ && position) inPlace_->SetObjectRects(position, position);
    return S_OK;
  });
}

STDMETHODIMP BrowserSite::Exec(const GUID* group, DWORD command, DWORD option, VARIANT* input,
                               VARIANT*) noexcept {
  return Guarded([&]() -> HRESULT {
    // Only commands of the standard group (a null group) reach the observer. Every command is
    // answered as not supported, so the site handles none itself.
    if (!group && g_commandObserver) g_commandObserver(command, option, input);
    return OLECMDERR_E_NOTSUPPORTED;
  });
}

STDMETHODIMP BrowserSite::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*,
                                 EXCEPINFO*, UINT*) noexcept {
  return Guarded([&]() -> HRESULT {
    const BrowserNotification notification = ReadBrowserNotification(id, params);
    // This runs before any event is raised, and also for a navigation error, which raises no
    // event.
    if (notification.endsNavigation && view_) view_->NavigationEnded();
    if (!notification.event) return S_OK;
    const WebViewEvent event = *notification.event;
    if (event == WebViewEvent::StatusTextChange && view_)
      view_->SetStatusText(OwnedText::Copy(notification.text.view()));
    // Only events that carry a cancel flag (before-navigate and new-window) can be refused; for
    // other events the handler's result is ignored.
    if (!Raise(event, notification.Args()) && notification.cancel) {
      *notification.cancel = VARIANT_TRUE;
      // A refused navigation leaves the current address where it was.
      if (event == WebViewEvent::AboutToNavigate && view_) view_->NavigationEnded();
    }
    return S_OK;
  });
}

void BrowserSite::Advise() {
  auto points = QueryFrom<IConnectionPointContainer>(object_.get(), IID_IConnectionPointContainer);
  ComPtr<IConnectionPoint> point;
  if (!points || FAILED(points->FindConnectionPoint(DIID_DWebBrowserEvents2, point.put()))) return;
  // On failure the cookie is reset to 0, so Close does not try to unadvise.
  if (FAILED(point->Advise(static_cast<IDispatch*>(this), &cookie_))) cookie_ = 0;
}

bool BrowserSite::Raise(WebViewEvent event, const WebViewEventArgs& args) {
  AddRef();  // the handler may close the view and with it our last other reference
  const bool allowed = view_ ? view_->Raise(event, args) : true;
  Release();
  return allowed;
}

}  // namespace tamrivo
