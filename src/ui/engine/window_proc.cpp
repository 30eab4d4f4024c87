#include "ui/engine/window_proc.h"

#include <commctrl.h>

#include <optional>
#include <vector>

#include "ui/base/callback_guard.h"
#include "ui/base/dpi.h"
#include "ui/base/memory_access.h"
#include "ui/base/window_class.h"
#include "ui/engine/control_kind.h"
#include "ui/engine/controls.h"
#include "ui/engine/keyboard.h"
#include "ui/engine/menu.h"
#include "ui/engine/window.h"
#include "ui/engine/window_instance.h"
#include "ui/engine/window_scale.h"

namespace tamrivo {
namespace {

// Part of the process-wide state: added at start, asked on every message.
std::vector<WindowListener> g_listeners;

// The instance lives in the window's extra bytes from WM_NCCREATE to WM_NCDESTROY.
WindowInstance* InstanceOf(HWND hwnd) {
  return reinterpret_cast<WindowInstance*>(GetWindowLongPtrW(hwnd, 0));
}

bool Readable(LPARAM address, std::size_t size) { return Accessible(address, size, kReadable); }

// Whether an answer may be written to the SIZE at `address`: Windows asks on the window's own
// thread, with the structure in a frame of one of the procedure's callers. Another program can
// send or post the same message with any address, and an answer written anywhere else could
// land in the program's own data; this frame and those below it are not a caller's either.
bool AnswerableSize(LPARAM address) {
  MEMORY_BASIC_INFORMATION stack{}, target{};
  const int here = 0;  // in this frame: the callers' frames lie above it on the stack
  if (!VirtualQuery(&here, &stack, sizeof stack) ||
      !VirtualQuery(reinterpret_cast<const void*>(address), &target, sizeof target)) {
    return false;
  }
  return target.AllocationBase == stack.AllocationBase &&
         static_cast<uintptr_t>(address) > reinterpret_cast<uintptr_t>(&here) &&
         Accessible(address, sizeof(SIZE), kWritable);
}

// The index of the control that sent a notification, or -1 when it is not one of this
// window's controls: the header must be readable and name a control of ours by both its
// window and its id.
int32_t NotifyingControl(const WindowInstance& window, LPARAM lParam, std::size_t size) {
  if (!Readable(lParam, size)) return -1;
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (!header->hwndFrom) return -1;
  const int32_t index = window.ControlIndexOf(header->hwndFrom);
  if (index < 0) return -1;
  const ControlInstance& control = window.controls[static_cast<std::size_t>(index)];
  if (control.hwnd != header->hwndFrom) return -1;
  if (header->idFrom != static_cast<UINT_PTR>(GetDlgCtrlID(control.hwnd))) return -1;
  return index;
}

// The control of the window whose own native window is `source`, or -1.
int32_t OwnControl(const WindowInstance& window, HWND source) {
  const int32_t index = window.ControlIndexOf(source);
  return index >= 0 && window.controls[static_cast<std::size_t>(index)].hwnd == source ? index : -1;
}

// Each family of messages below answers with a result, or with nothing to leave the message
// to the system's default handling (after whatever it did itself).
using Answer = std::optional<LRESULT>;

// A control's click, by the user or its access key: the kind's own action, then the event.
void OnControlCommand(WindowInstance& window, HWND source, UINT code) {
  const int32_t index = OwnControl(window, source);
  if (index < 0) return;
  const ControlInstance& control = window.controls[static_cast<std::size_t>(index)];
  switch (KindTraits(control.kind()).event) {
    case EventSource::ContentChange:
      // A property write raises the event itself, once, after the content is replaced.
      if (code == EN_CHANGE && !control.suppressChange)
        RaiseEvent(*window.form, index, kTextChanged);
      break;
    case EventSource::Click:
      if (code == BN_CLICKED && !control.focusChanging) ClickControl(window, index);
      break;
    default: break;
  }
}

// Notifications: commands of the controls and the menu, a spinner's step, the colours a
// control asks for.
Answer OnNotification(WindowInstance& window, UINT message, WPARAM wParam, LPARAM lParam) {
  const Form& form = *window.form;
  switch (message) {
    case WM_COMMAND:
      if (lParam) {
        OnControlCommand(window, reinterpret_cast<HWND>(lParam), HIWORD(wParam));
        return 0;
      }
      // A menu command fills the low word only; anything above it is not one of ours.
      if (wParam <= 0xFFFF) {
        const int32_t item = MenuItemOfCommand(form, LOWORD(wParam));
        if (item >= 0) {
          RaiseEvent(form, kMenuItemBase + item, 0);
          return 0;
        }
      }
      return std::nullopt;

    case WM_NOTIFY: {
      // Only a spinner's step is taken; nothing else asks the window for an answer.
      const int32_t index = NotifyingControl(window, lParam, sizeof(NMHDR));
      if (index < 0) return 0;
      const ControlInstance& control = window.controls[static_cast<std::size_t>(index)];
      if (reinterpret_cast<const NMHDR*>(lParam)->code != UDN_DELTAPOS ||
          KindTraits(control.kind()).event != EventSource::SpinnerStep ||
          !Readable(lParam, sizeof(NMUPDOWN))) {
        return 0;
      }
      const int delta = reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta;
      // The range runs upwards (0 at the bottom), so a positive step is toward the top arrow.
      RaiseEvent(form, index, kPressed, delta > 0 ? 1 : -1);
      return 1;  // the position stays where it is
    }

    default: {  // WM_CTLCOLOREDIT, WM_CTLCOLORSTATIC, WM_CTLCOLORBTN
      const int32_t index = OwnControl(window, reinterpret_cast<HWND>(lParam));
      if (index < 0) return std::nullopt;
      if (HBRUSH brush = ControlColours(window, index, reinterpret_cast<HDC>(wParam))) {
        return reinterpret_cast<LRESULT>(brush);
      }
      return std::nullopt;
    }
  }
}

// Input: timer ticks, activation and the focus, and the user's moving and sizing.
Answer OnInputMessage(WindowInstance& window, HWND hwnd, UINT message, WPARAM wParam) {
  const Form& form = *window.form;
  switch (message) {
    case WM_TIMER: {
      const int32_t index = TimerIndexOf(wParam, window.controls.size());
      if (index < 0) return 0;
      const ControlInstance& timer = window.controls[static_cast<std::size_t>(index)];
      // A tick already queued when the timer stopped is dropped.
      if (KindTraits(timer.kind()).event == EventSource::TimerTick && timer.period > 0) {
        RaiseEvent(form, index, kTick);
      }
      return 0;
    }

    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(hwnd, focus)) window.focusOnDeactivation = focus;
        return 0;
      }
      if (!HIWORD(wParam)) {  // not minimised
        RestoreFocus(window, true);
        return 0;
      }
      return std::nullopt;

    case WM_SETFOCUS: RestoreFocus(window, false); return 0;

    default: {  // WM_MOVE, WM_SIZE
      // The first show repeats both messages without a change; only changes are events.
      if (window.loading) return std::nullopt;
      RECT place{};
      GetWindowRect(hwnd, &place);
      if (message == WM_MOVE) {
        const POINT now{place.left, place.top};
        if (now.x == window.reportedPlace.x && now.y == window.reportedPlace.y) return std::nullopt;
        window.reportedPlace = now;
        RaiseEvent(form, kWindowItself, kMoved);
      } else {
        const SIZE now{place.right - place.left, place.bottom - place.top};
        if (now.cx == window.reportedSize.cx && now.cy == window.reportedSize.cy)
          return std::nullopt;
        window.reportedSize = now;
        RaiseEvent(form, kWindowItself, kResized);
      }
      return std::nullopt;
    }
  }
}

// The computer's power and the system clock.
Answer OnPowerOrTimeMessage(WindowInstance& window, UINT message, WPARAM wParam) {
  const Form& form = *window.form;
  switch (message) {
    case WM_POWERBROADCAST:
      // Any program can send this; a resume only makes the handler look again, and every
      // other event of the broadcast is left to the system.
      if (wParam == PBT_APMRESUMEAUTOMATIC || wParam == PBT_APMRESUMESUSPEND ||
          wParam == PBT_APMRESUMECRITICAL) {
        RaiseEvent(form, kWindowItself, kResumed);
        return TRUE;
      }
      // A stranger's suspend only makes the next look count as one after a sleep, which
      // delays an action and never brings one forward.
      if (wParam == PBT_APMSUSPEND) {
        RaiseEvent(form, kWindowItself, kSuspending);
        return TRUE;
      }
      return std::nullopt;

    default:  // WM_TIMECHANGE
      // Likewise from anyone: the handler reads the clock afresh, which a stranger cannot set.
      RaiseEvent(form, kWindowItself, kTimeChanged);
      return 0;
  }
}

// The window comes onto a monitor of another scale. Windows first asks for the outer size at
// the new DPI (without an answer it scales the outer size as a whole, which can be a pixel or
// two off the layout's), then sends the new DPI with a rectangle of that size.
Answer OnDpiMessage(WindowInstance& window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kGetDpiScaledSizeMessage) {
    const UINT dpi = DpiOfScaledSizeQuery(wParam);
    if (!dpi || !AnswerableSize(lParam)) return FALSE;  // the system scales it itself
    *reinterpret_cast<SIZE*>(lParam) = OuterSizeAtDpi(window, dpi);
    return TRUE;
  }
  // WM_DPICHANGED: the system sends the new DPI twice in wParam and a rectangle for the window
  // in lParam; anything else comes from another program and changes nothing.
  const UINT dpi = DpiOfDpiChange(wParam);
  if (!dpi || !Readable(lParam, sizeof(RECT))) return 0;
  const RECT suggested = *reinterpret_cast<const RECT*>(lParam);
  if (suggested.right <= suggested.left || suggested.bottom <= suggested.top) return 0;
  ChangeWindowDpi(window, dpi, suggested);
  return 0;
}

void OnCloseRequest(WindowInstance& window) {
  const uint64_t serial = window.serial;
  const HWND hwnd = window.hwnd;
  const EventResult answer = RaiseEvent(*window.form, kWindowItself, kCloseRequest);
  WindowInstance* still = FindInstanceBySerial(serial);
  if (!still) return;                  // the handler has destroyed it already
  if (answer.result == false) return;  // refused
  RestoreDisabledWindows(*still);
  DestroyWindow(hwnd);
}

// Lifetime: the close request, the end of the session, destruction.
Answer OnLifetimeMessage(WindowInstance& window, HWND hwnd, UINT message, WPARAM wParam,
                         LPARAM lParam) {
  const Form& form = *window.form;
  switch (message) {
    case WM_CLOSE:
      // A window that RequestDestroy is about to destroy asks nobody any more.
      if (!window.destroying) OnCloseRequest(window);
      return 0;

    case WM_QUERYENDSESSION:
      // The system's own answer first; then the same question as the close box asks.
      if (!DefWindowProcW(hwnd, message, wParam, lParam)) return FALSE;
      {
        const int32_t event = form.events.sessionEnding.bound() ? kSessionEnding : kCloseRequest;
        return RaiseEvent(form, kWindowItself, event).result == false ? FALSE : TRUE;
      }

    case kDestroyRequestMessage:
      // Only RequestDestroy's own message: another program may post this number too.
      if (!window.destroying) return 0;
      RestoreDisabledWindows(window);
      DestroyWindow(hwnd);
      return 0;

    case WM_DESTROY:
      RestoreDisabledWindows(window);
      RaiseEvent(form, kWindowItself, kDestroyEvent);
      for (const WindowListener& listener : g_listeners) {
        if (listener.destroying) listener.destroying(window);
      }
      SetMenu(hwnd, nullptr);  // the instance owns the menu and frees it with itself
      return 0;

    default: {  // WM_NCDESTROY
      const LRESULT result = DefWindowProcW(hwnd, message, wParam, lParam);
      SetWindowLongPtrW(hwnd, 0, 0);
      window.hwnd = nullptr;
      RemoveInstance(window);  // may end the message loop
      return result;
    }
  }
}

LRESULT OnMessage(WindowInstance& window, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  for (const WindowListener& listener : g_listeners) {
    LRESULT result = 0;
    if (listener.message && listener.message(window, message, wParam, lParam, result))
      return result;
  }
  Answer answer;
  switch (message) {
    case WM_CLOSE:
    case WM_QUERYENDSESSION:
    case kDestroyRequestMessage:
    case WM_DESTROY:
    case WM_NCDESTROY: answer = OnLifetimeMessage(window, hwnd, message, wParam, lParam); break;
    case WM_TIMER:
    case WM_ACTIVATE:
    case WM_SETFOCUS:
    case WM_MOVE:
    case WM_SIZE: answer = OnInputMessage(window, hwnd, message, wParam); break;
    case WM_POWERBROADCAST:
    case WM_TIMECHANGE: answer = OnPowerOrTimeMessage(window, message, wParam); break;
    case kGetDpiScaledSizeMessage:
    case WM_DPICHANGED: answer = OnDpiMessage(window, message, wParam, lParam); break;
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: answer = OnNotification(window, message, wParam, lParam); break;
    default: break;
  }
  return answer ? *answer : DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  return Guarded([&] {
    if (message == WM_NCCREATE) {
      auto* window =
          static_cast<WindowInstance*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
      SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(window));
      window->hwnd = hwnd;
    }
    if (WindowInstance* window = InstanceOf(hwnd))
      return OnMessage(*window, hwnd, message, wParam, lParam);
    return DefWindowProcW(hwnd, message, wParam, lParam);
  });
}

}  // namespace

bool RegisterWindowClass() {
  return RegisterWindowClassOnce({.name = kWindowClassName,
                                  .procedure = WindowProc,
                                  .background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)});
}

void AddWindowListener(const WindowListener& listener) {
  for (const WindowListener& known : g_listeners) {
    if (known.message == listener.message && known.destroying == listener.destroying) return;
  }
  g_listeners.push_back(listener);
}

}  // namespace tamrivo
