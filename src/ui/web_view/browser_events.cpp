#include "ui/web_view/browser_events.h"

#include <exdisp.h>
#include <exdispid.h>

#include "ui/base/text_encoding.h"

namespace tamrivo {
namespace {

// The arguments of an event, which arrive last first.
class EventArguments {
 public:
  explicit EventArguments(const DISPPARAMS* params) : params_(params) {}

  // The argument at a position counted from the first, looked through one by-reference variant.
  const VARIANT* At(UINT position) const {
    if (!params_ || !params_->rgvarg || position >= params_->cArgs) return nullptr;
    const VARIANT* v = &params_->rgvarg[params_->cArgs - 1 - position];
    if (V_VT(v) == (VT_VARIANT | VT_BYREF)) v = V_VARIANTREF(v);
    return v && V_VT(v) != (VT_VARIANT | VT_BYREF) ? v : nullptr;
  }
  OwnedText Text(UINT position) const {
    const VARIANT* v = At(position);
    if (!v) return {};
    if (V_VT(v) == VT_BSTR && V_BSTR(v)) return GbkFromWide({V_BSTR(v), SysStringLen(V_BSTR(v))});
    if (V_VT(v) == (VT_BSTR | VT_BYREF) && V_BSTRREF(v) && *V_BSTRREF(v)) {
      return GbkFromWide({*V_BSTRREF(v), SysStringLen(*V_BSTRREF(v))});
    }
    return {};
  }
  std::optional<LONG> Integer(UINT position) const {
    const VARIANT* v = At(position);
    if (!v) return std::nullopt;
    if (V_VT(v) == VT_I4) return V_I4(v);
    if (V_VT(v) == (VT_I4 | VT_BYREF) && V_I4REF(v)) return *V_I4REF(v);
    return std::nullopt;
  }
  std::optional<bool> Bool(UINT position) const {
    const VARIANT* v = At(position);
    if (!v || V_VT(v) != VT_BOOL) return std::nullopt;
    return V_BOOL(v) != VARIANT_FALSE;
  }
  VARIANT_BOOL* CancelFlag(UINT position) const {
    const VARIANT* v = At(position);
    return v && V_VT(v) == (VT_BOOL | VT_BYREF) ? V_BOOLREF(v) : nullptr;
  }

 private:
  const DISPPARAMS* params_;
};

// The progress as a percentage; a maximum of 0 counts as done.
int32_t Percentage(LONG progress, LONG maximum) {
  if (maximum == 0) return 100;
  return static_cast<int32_t>(static_cast<int64_t>(progress) * 100 / maximum);
}

}  // namespace

BrowserNotification ReadBrowserNotification(DISPID id, const DISPPARAMS* params) {
  const EventArguments a(params);
  BrowserNotification n;
  switch (id) {
    case DISPID_BEFORENAVIGATE2:  // browser, url, flags, frame, post data, headers, cancel
      n.event = WebViewEvent::AboutToNavigate;
      n.text = a.Text(1);
      n.cancel = a.CancelFlag(6);
      break;
    case DISPID_NAVIGATECOMPLETE2:  // browser, url
      n.event = WebViewEvent::NavigateComplete;
      n.text = a.Text(1);
      n.endsNavigation = true;
      break;
    case DISPID_NAVIGATEERROR: n.endsNavigation = true; break;
    case DISPID_DOWNLOADBEGIN: n.event = WebViewEvent::DownloadBegin; break;
    case DISPID_PROGRESSCHANGE: {  // progress, maximum
      const std::optional<LONG> progress = a.Integer(0), maximum = a.Integer(1);
      if (!progress || !maximum) break;
      n.event = WebViewEvent::ProgressChange;
      n.number = Percentage(*progress, *maximum);
      break;
    }
    case DISPID_DOWNLOADCOMPLETE: n.event = WebViewEvent::DownloadComplete; break;
    case DISPID_DOCUMENTCOMPLETE:  // browser, url
      n.event = WebViewEvent::DocumentReady;
      n.text = a.Text(1);
      break;
    case DISPID_STATUSTEXTCHANGE:  // text
      n.event = WebViewEvent::StatusTextChange;
      n.text = a.Text(0);
      break;
    case DISPID_TITLECHANGE:  // title
      n.event = WebViewEvent::TitleChange;
      n.text = a.Text(0);
      break;
    case DISPID_COMMANDSTATECHANGE: {  // command, enabled
      const std::optional<LONG> command = a.Integer(0);
      const std::optional<bool> enabled = a.Bool(1);
      // Forward and back only; the browser also says "update all commands" this way.
      if (!command || !enabled || (*command != CSC_NAVIGATEFORWARD && *command != CSC_NAVIGATEBACK))
        break;
      n.event = WebViewEvent::CommandStateChange;
      n.number = *command == CSC_NAVIGATEFORWARD ? 0 : 1;
      n.enabled = *enabled;
      break;
    }
    case DISPID_NEWWINDOW2:  // new browser (out), cancel
      // The browser that also sends NewWindow3 sends this first; one event is raised per request.
      n.event = WebViewEvent::AboutToOpenNewWindow;
      n.cancel = a.CancelFlag(1);
      break;
    default: break;
  }
  return n;
}

}  // namespace tamrivo
