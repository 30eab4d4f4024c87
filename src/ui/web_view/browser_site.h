// BrowserSite: the small hand-written OLE container that embeds the system's browser control
// in a web view's host window. One ref-counted object is the client site, the in-place site
// and frame the control asks for, and the sink of its DWebBrowserEvents2. It customises
// nothing of the browser's own interface: the stubs below answer that the container has no
// tool space, menus, status bar or commands of its own. Internal to the web view.
//
// Every interface method is called by the browser. Each is noexcept; those that do more than
// answer run through Guarded, so that no exception unwinds into the browser's frames.
#pragma once

#include <windows.h>
#include <docobj.h>
#include <exdisp.h>
#include <ocidl.h>
#include <ole2.h>

#include "ui/base/handles.h"
#include "ui/engine/form.h"

namespace tamrivo {

class WebView;

// The view owns one reference; the browser holds others while it lives. Close cuts the link
// to the view, so a late call finds nobody.
class BrowserSite final : public IOleClientSite,
                          public IOleInPlaceSite,
                          public IOleInPlaceFrame,
                          public IOleContainer,
                          public IOleCommandTarget,
                          public IDispatch {
 public:
  BrowserSite(WebView* view, HWND host) : view_(view), host_(host) {}

  // Creates and activates the browser in the host; false when any step fails.
  bool Embed();
  // Ends the embedding; the browser's window goes with it.
  void Close();

  IWebBrowser2* Browser() const { return browser_.get(); }
  HWND BrowserWindow() const { return browserWindow_; }
  // Keeps the browser covering the host's client area.
  void Resize();
  // A key message offered to the browser; true when it took it.
  bool TranslateAccelerator(const MSG& message);

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID iid, void** out) noexcept override;
  STDMETHODIMP_(ULONG) AddRef() noexcept override { return ++references_; }
  STDMETHODIMP_(ULONG) Release() noexcept override;

  // IOleClientSite
  STDMETHODIMP SaveObject() noexcept override { return E_NOTIMPL; }
  STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** out) noexcept override {
    if (out) *out = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP GetContainer(IOleContainer** out) noexcept override;
  STDMETHODIMP ShowObject() noexcept override { return S_OK; }
  STDMETHODIMP OnShowWindow(BOOL) noexcept override { return S_OK; }
  STDMETHODIMP RequestNewObjectLayout() noexcept override { return E_NOTIMPL; }

  // IOleWindow, for the in-place site and the frame alike
  STDMETHODIMP GetWindow(HWND* out) noexcept override {
    if (!out) return E_POINTER;
    *out = host_;
    return S_OK;
  }
  STDMETHODIMP ContextSensitiveHelp(BOOL) noexcept override { return E_NOTIMPL; }

  // IOleInPlaceSite
  STDMETHODIMP CanInPlaceActivate() noexcept override { return S_OK; }
  STDMETHODIMP OnInPlaceActivate() noexcept override { return S_OK; }
  STDMETHODIMP OnUIActivate() noexcept override { return S_OK; }
  STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                LPRECT position, LPRECT clip,
                                LPOLEINPLACEFRAMEINFO info) noexcept override;
  STDMETHODIMP Scroll(SIZE) noexcept override { return E_NOTIMPL; }
  STDMETHODIMP OnUIDeactivate(BOOL) noexcept override { return S_OK; }
  STDMETHODIMP OnInPlaceDeactivate() noexcept override { return S_OK; }
  STDMETHODIMP DiscardUndoState() noexcept override { return E_NOTIMPL; }
  STDMETHODIMP DeactivateAndUndo() noexcept override { return E_NOTIMPL; }
  STDMETHODIMP OnPosRectChange(LPCRECT position) noexcept override;

  // IOleInPlaceUIWindow and IOleInPlaceFrame: no tool space, menus or status bar to share
  STDMETHODIMP GetBorder(LPRECT) noexcept override { return INPLACE_E_NOTOOLSPACE; }
  STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS) noexcept override {
    return INPLACE_E_NOTOOLSPACE;
  }
  STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS) noexcept override { return S_OK; }
  STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) noexcept override {
    return S_OK;
  }
  STDMETHODIMP InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) noexcept override { return S_OK; }
  STDMETHODIMP SetMenu(HMENU, HOLEMENU, HWND) noexcept override { return S_OK; }
  STDMETHODIMP RemoveMenus(HMENU) noexcept override { return S_OK; }
  STDMETHODIMP SetStatusText(LPCOLESTR) noexcept override { return S_OK; }
  STDMETHODIMP EnableModeless(BOOL) noexcept override { return S_OK; }
  STDMETHODIMP TranslateAccelerator(LPMSG, WORD) noexcept override { return S_FALSE; }

  // IOleContainer
  STDMETHODIMP ParseDisplayName(IBindCtx*, LPOLESTR, ULONG*, IMoniker** out) noexcept override {
    if (out) *out = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP EnumObjects(DWORD, IEnumUnknown** out) noexcept override {
    if (out) *out = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP LockContainer(BOOL) noexcept override { return S_OK; }

  // IOleCommandTarget: the container supports no command of its own.
  STDMETHODIMP QueryStatus(const GUID*, ULONG, OLECMD*, OLECMDTEXT*) noexcept override {
    return OLECMDERR_E_NOTSUPPORTED;
  }
  STDMETHODIMP Exec(const GUID* group, DWORD command, DWORD option, VARIANT* input,
                    VARIANT*) noexcept override;

  // IDispatch: the browser's events (browser_events.h)
  STDMETHODIMP GetTypeInfoCount(UINT* count) noexcept override {
    if (count) *count = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** out) noexcept override {
    if (out) *out = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) noexcept override {
    return E_NOTIMPL;
  }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                      UINT*) noexcept override;

 private:
  ~BrowserSite() = default;

  void Advise();
  // Raises the event on the view, if it still has one; the view may be gone afterwards.
  bool Raise(WebViewEvent event, const WebViewEventArgs& args);

  ULONG references_ = 1;
  WebView* view_;
  HWND host_;
  ComPtr<IOleObject> object_;
  ComPtr<IWebBrowser2> browser_;
  ComPtr<IOleInPlaceObject> inPlace_;
  ComPtr<IOleInPlaceActiveObject> activeObject_;
  HWND browserWindow_ = nullptr;
  DWORD cookie_ = 0;
};

// Where the sites create their browser from: the system's browser control by default. A test
// names a class that does not exist, to see a view without its browser.
void SetBrowserClass(const CLSID& clsid);
const CLSID& BrowserClass();

// Seen by tests: every ExecWB command that the browser passes on to its container, as some
// browsers do before a page has loaded. Null for none.
using ContainerCommandObserver = void (*)(DWORD command, DWORD option, const VARIANT* input);
void SetContainerCommandObserver(ContainerCommandObserver observer);

}  // namespace tamrivo
