// The operations the handlers call on windows, apart from properties (properties.cpp),
// loading (window_loader.cpp) and message boxes (message_box.cpp).
#include "ui/engine/window.h"

#include <windows.h>

#include "services/fatal.h"
#include "ui/engine/window_instance.h"
#include "ui/engine/window_proc.h"

namespace tamrivo {
namespace {

// Maps a control and event pair to its handler slot in the form. kWindowItself selects one of the
// window's named events; a number at or above kMenuItemBase selects a menu item's selected
// handler; a nonnegative number below the control count selects that control's event. Anything
// else, including an unknown window event, gives null. E.g. kMenuItemBase + 2 with event 0 gives
// menu[2].selected when the menu has at least three items.
const Handler* BoundHandler(const Form& window, int32_t control, int32_t event) {
  if (control == kWindowItself) {
    switch (event) {
      case kCreated: return &window.events.created;
      case kCloseRequest: return &window.events.closeRequest;
      case kDestroyEvent: return &window.events.destroyed;
      case kMoved: return &window.events.moved;
      case kResized: return &window.events.resized;
      case kTrayEvent: return &window.events.trayEvent;
      case kResumed: return &window.events.resumed;
      case kTimeChanged: return &window.events.timeChanged;
      case kSuspending: return &window.events.suspending;
      case kSessionEnding: return &window.events.sessionEnding;
      default: return nullptr;
    }
  }
  if (event != 0) return nullptr;  // controls and menu items have their event number 0 only
  if (control >= kMenuItemBase) {
    const auto item = static_cast<std::size_t>(control - kMenuItemBase);
    return item < window.menu.size() ? &window.menu[item].selected : nullptr;
  }
  if (control >= 0 && static_cast<std::size_t>(control) < window.controls.size()) {
    return &window.controls[static_cast<std::size_t>(control)].event;
  }
  return nullptr;
}

}  // namespace

EventResult RaiseEvent(const Form& window, int32_t control, int32_t event,
                       std::optional<int32_t> argument) {
  const Handler* handler = BoundHandler(window, control, event);
  // A missing or unbound handler gives a default EventResult, so handlerRan stays false and the
  // caller can tell that nothing ran.
  if (!handler || !handler->bound()) return {};
  EventResult outcome{true, std::nullopt};
  // Only one shape is called, checked in this order: the one returning a result, then the one
  // taking an argument (given 0 when the caller passed none), then the plain one.
  if (handler->withResult) {
    outcome.result = handler->withResult();
  } else if (handler->withArgument) {
    handler->withArgument(argument.value_or(0));
  } else {
    handler->plain();
  }
  return outcome;
}

void RequestDestroy(const Form& window) {
  WindowInstance* instance = FindInstance(window);
  if (!instance || !instance->hwnd) ReportFatalError(kNoSuchWindowOrControlError);
  // The flag is set now, while the destruction itself waits until the posted message is handled.
  instance->destroying = true;
  PostMessageW(instance->hwnd, kDestroyRequestMessage, 0, 0);
}

int32_t ComboItemValue(const Form& window, int32_t control, int32_t index) {
  WindowInstance* instance = FindInstance(window);
  if (!instance || control < 0 || static_cast<std::size_t>(control) >= instance->controls.size()) {
    ReportFatalError(kNoSuchWindowOrControlError);
  }
  const ControlInstance& combo = instance->controls[static_cast<std::size_t>(control)];
  if (combo.kind() != ControlKind::ComboBox || !combo.hwnd || !IsWindow(combo.hwnd)) {
    ReportFatalError(kNoSuchWindowOrControlError);
  }
  // The index is checked against the native box's live item count, not the form's list; an index
  // the box has but the form's items lack gives 0 rather than -1.
  const LRESULT count = SendMessageW(combo.hwnd, CB_GETCOUNT, 0, 0);
  if (index < 0 || index >= count) return -1;
  // The items keep the form's order, so the form's values are the items' values.
  const auto& items = combo.record->settings.items;
  return static_cast<std::size_t>(index) < items.size()
             ? items[static_cast<std::size_t>(index)].value
             : 0;
}

void SelectAllText(const Form& window, Control<ControlKind::EditBox> edit) {
  WindowInstance* instance = FindInstance(window);
  if (!instance || static_cast<std::size_t>(edit.index()) >= instance->controls.size()) {
    ReportFatalError(kNoSuchWindowOrControlError);
  }
  HWND hwnd = instance->controls[static_cast<std::size_t>(edit.index())].hwnd;
  // Start 0 and end -1 select from the first character to the end; an edit box without a native
  // window is left alone.
  if (hwnd) SendMessageW(hwnd, EM_SETSEL, 0, -1);
}

bool IsWindowLoaded(const Form& form) { return FindInstance(form) != nullptr; }

}  // namespace tamrivo
