// The properties of windows and controls by number, under the typed access of window.h: reads
// give the live state, writes change it; an edit box's text write raises its text-changed event, a
// timer's period write starts or stops it.
#include <windows.h>

#include <algorithm>
#include <charconv>

#include "services/fatal.h"
#include "ui/base/dpi.h"
#include "ui/base/text_encoding.h"
#include "ui/engine/control_kind.h"
#include "ui/engine/controls.h"
#include "ui/engine/window.h"
#include "ui/engine/window_instance.h"
#include "ui/engine/window_scale.h"

namespace tamrivo {
namespace {

WindowInstance& LoadedInstance(const Form& window) {
  WindowInstance* instance = FindInstance(window);
  if (!instance || !instance->hwnd) ReportFatalError(kWindowNotLoadedError);
  return *instance;
}

ControlInstance& ExistingControl(WindowInstance& window, int32_t control) {
  if (control < 0 || static_cast<std::size_t>(control) >= window.controls.size()) {
    ReportFatalError(kNoSuchWindowOrControlError);
  }
  return window.controls[static_cast<std::size_t>(control)];
}

// Only a kind with a native window has a place of its own; a timer keeps its form place.
bool HasPlace(ControlKind kind) { return KindTraits(kind).nativeClass != nullptr; }

// Every property but the tag goes to the native control; a timer's native timer lives on the
// window and is there as long as the window is.
void RequireNative(const ControlInstance& control) {
  if (!HasPlace(control.kind())) return;
  if (!control.hwnd || !IsWindow(control.hwnd)) ReportFatalError(kNativeControlMissingError);
}

// The numbered property that holds texts of the kind.
int32_t TextPropertyOf(ControlKind kind) {
  switch (KindTraits(kind).text) {
    case TextProperty::Content: return kText.number;
    case TextProperty::ButtonCaption: return kButtonCaption.number;
    case TextProperty::Caption: return kCaption.number;
    case TextProperty::None: break;
  }
  return -1;
}

OwnedText TextOf(HWND hwnd) { return GbkFromWide(NativeText(hwnd)); }

// Place properties are the form's numbers, written for 96 dpi: left, top, width and height
// of the outer rectangle, relative to the parent's client area for a control and on the
// screen for a window. The native windows have them at the window's DPI.
struct DesignRect {
  int32_t left, top, width, height;
};

DesignRect ControlDesignRect(const WindowInstance& window, HWND control) {
  const RECT place = DesignPlace(window, control);
  return {place.left, place.top, place.right - place.left, place.bottom - place.top};
}

// A window's place on the screen scales like any other; its outer size is its client area's,
// scaled, in the frame that the system draws at its DPI.
DesignRect WindowDesignRect(const WindowInstance& window) {
  RECT place{};
  GetWindowRect(window.hwnd, &place);
  const SIZE size = DesignOuterSizeOf(window);
  return {Unscale(place.left, window.dpi), Unscale(place.top, window.dpi), size.cx, size.cy};
}

int32_t PlaceProperty(const DesignRect& rect, int32_t property) {
  const int32_t values[] = {rect.left, rect.top, rect.width, rect.height};
  return values[property];
}

// Moves or resizes the native window to the design rectangle with one of its numbers changed.
void WritePlace(const WindowInstance& window, HWND hwnd, int32_t property, int32_t value) {
  const bool control = hwnd != window.hwnd;
  DesignRect rect = control ? ControlDesignRect(window, hwnd) : WindowDesignRect(window);
  int32_t* values[] = {&rect.left, &rect.top, &rect.width, &rect.height};
  *values[property] = value;
  const UINT flags =
      SWP_NOZORDER | SWP_NOACTIVATE | (property <= kTop.number ? SWP_NOSIZE : SWP_NOMOVE);
  if (control) {
    const RECT place = ScaleRect(
        {rect.left, rect.top, rect.left + rect.width, rect.top + rect.height}, window.dpi);
    SetWindowPos(hwnd, nullptr, place.left, place.top, place.right - place.left,
                 place.bottom - place.top, flags);
    return;
  }
  const SIZE size = OuterSizeForDpi(
      {rect.width, rect.height}, static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)),
      static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE)), window.dpi);
  SetWindowPos(hwnd, nullptr, Scale(rect.left, window.dpi), Scale(rect.top, window.dpi), size.cx,
               size.cy, flags);
}

bool IsPlace(int32_t property) { return property >= kLeft.number && property <= kHeight.number; }

OwnedText DecimalText(int32_t value) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return OwnedText::Copy(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

// The edit box's text: the native change notification of the replacement is ignored, then the
// event is raised once, now, whether or not the text changed.
void WriteEditText(WindowInstance& window, int32_t index, const char* text) {
  const uint64_t serial = window.serial;
  ControlInstance& edit = window.controls[static_cast<std::size_t>(index)];
  const std::wstring wide = WideFromGbk(text);
  const bool wasSuppressed = std::exchange(edit.suppressChange, true);
  SetWindowTextW(edit.hwnd, wide.c_str());
  if (!FindInstanceBySerial(serial)) return;
  edit.suppressChange = wasSuppressed;
  RaiseEvent(*window.form, index, kTextChanged);
}

void ShowWindowAsProperty(WindowInstance& window, bool visible) {
  if (!visible) {
    ShowWindow(window.hwnd, SW_HIDE);
  } else if (window.firstShowPending) {
    window.firstShowPending = false;
    ShowWindow(window.hwnd, FirstShowCommand(*window.form));
  } else if (!window.form->activatesWhenShown) {
    ShowWindow(window.hwnd, SW_SHOWNA);
  } else {
    // In its current place and size; a minimised window stays minimised.
    ShowWindow(window.hwnd, SW_SHOW);
    if (!IsIconic(window.hwnd)) SetForegroundWindow(window.hwnd);
  }
}

PropertyValue ReadWindowProperty(WindowInstance& window, int32_t property) {
  if (IsPlace(property)) return PlaceProperty(WindowDesignRect(window), property);
  switch (property) {
    case kVisible.number: return int32_t{IsWindowVisible(window.hwnd) ? 1 : 0};
    case kDisabled.number: return int32_t{IsWindowEnabled(window.hwnd) ? 0 : 1};
    case kText.number: return TextOf(window.hwnd);
    default: return int32_t{0};
  }
}

void WriteWindowProperty(WindowInstance& window, int32_t property, const PropertyValue& value) {
  const int32_t* number = std::get_if<int32_t>(&value);
  const OwnedText* text = std::get_if<OwnedText>(&value);
  if (IsPlace(property)) {
    if (number) WritePlace(window, window.hwnd, property, *number);
    return;
  }
  switch (property) {
    case kVisible.number:
      if (number) ShowWindowAsProperty(window, *number != 0);
      break;
    case kDisabled.number:
      if (number) EnableWindow(window.hwnd, *number == 0);
      break;
    case kText.number:
      SetWindowTextW(window.hwnd,
                     WideFromGbk(text ? text->get() : DecimalText(*number).get()).c_str());
      break;
    default: break;
  }
}

PropertyValue ReadControlProperty(WindowInstance& window, int32_t index, int32_t property) {
  ControlInstance& control = ExistingControl(window, index);
  if (property == kTag.number) return OwnedText::Copy(control.tag.view());
  RequireNative(control);
  const ControlKind kind = control.kind();
  const ControlKindTraits& traits = KindTraits(kind);
  if (IsPlace(property)) {
    if (!HasPlace(kind)) {
      const int32_t place[] = {control.left, control.top, control.width, control.height};
      return place[property];
    }
    return PlaceProperty(ControlDesignRect(window, control.hwnd), property);
  }
  if (traits.readOwn && property >= traits.ownPropertiesFrom)
    return traits.readOwn(control, property);
  switch (property) {
    case kVisible.number:
      if (!HasPlace(kind)) return int32_t{control.visible && IsWindowVisible(window.hwnd) ? 1 : 0};
      return int32_t{IsWindowVisible(control.hwnd) ? 1 : 0};
    case kDisabled.number:
      if (!HasPlace(kind)) return int32_t{control.disabled ? 1 : 0};
      return int32_t{IsWindowEnabled(control.hwnd) ? 0 : 1};
    case kText.number:  // the same number as a timer's period
    case kButtonCaption.number:
    case kCaption.number:
      if (property == TextPropertyOf(kind)) return TextOf(control.hwnd);
      if (property == kPeriod.number && traits.period) return control.period;
      break;
    case kChecked.number:
      if (traits.checkable) {
        return int32_t{SendMessageW(control.hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0};
      }
      break;
    case kSelection.number:
      if (traits.selection) {
        return static_cast<int32_t>(
            SendMessageW(control.hwnd, CB_GETCURSEL, 0, 0));  // CB_ERR is -1
      }
      break;
    default: break;
  }
  return int32_t{0};  // not a property of this kind
}

void WriteControlProperty(WindowInstance& window, int32_t index, int32_t property,
                          const PropertyValue& value) {
  ControlInstance& control = ExistingControl(window, index);
  const int32_t* number = std::get_if<int32_t>(&value);
  const OwnedText* text = std::get_if<OwnedText>(&value);
  if (property == kTag.number) {
    control.tag = text ? OwnedText::Copy(text->view()) : DecimalText(*number);
    return;
  }
  RequireNative(control);
  const ControlKind kind = control.kind();
  const ControlKindTraits& traits = KindTraits(kind);
  // A number written where a text belongs is taken as its decimal text.
  auto asText = [&] { return text ? OwnedText::Copy(text->view()) : DecimalText(*number); };

  if (IsPlace(property)) {
    if (!number) return;
    if (!HasPlace(kind)) {
      int32_t* place[] = {&control.left, &control.top, &control.width, &control.height};
      *place[property] = *number;
    } else {
      WritePlace(window, control.hwnd, property, *number);
    }
    return;
  }
  if (traits.writeOwn && property >= traits.ownPropertiesFrom) {
    traits.writeOwn(control, property, value);
    return;
  }
  switch (property) {
    case kVisible.number:
      if (!number) return;
      control.visible = *number != 0;
      if (HasPlace(kind)) ShowWindow(control.hwnd, control.visible ? SW_SHOWNA : SW_HIDE);
      return;
    case kDisabled.number:
      if (!number) return;
      control.disabled = *number != 0;
      if (HasPlace(kind)) EnableWindow(control.hwnd, !control.disabled);
      return;
    case kText.number:  // the same number as a timer's period
    case kButtonCaption.number:
    case kCaption.number:
      if (property == kPeriod.number && traits.period) {
        if (number) SetTimerPeriod(window, index, *number);
      } else if (property != TextPropertyOf(kind)) {
        return;
      } else if (traits.event == EventSource::ContentChange) {
        WriteEditText(window, index, asText().get());
      } else {
        SetWindowTextW(control.hwnd, WideFromGbk(asText().get()).c_str());
      }
      return;
    case kChecked.number:
      // The state only: no event, and the other radio buttons keep theirs.
      if (traits.checkable && number) {
        SendMessageW(control.hwnd, BM_SETCHECK, *number ? BST_CHECKED : BST_UNCHECKED, 0);
      }
      return;
    case kSelection.number:
      if (traits.selection && number) {
        const auto count = static_cast<int32_t>(SendMessageW(control.hwnd, CB_GETCOUNT, 0, 0));
        const int32_t selected = std::clamp(*number, -1, std::max(count - 1, -1));
        SendMessageW(control.hwnd, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
      }
      return;
    default: return;
  }
}

void SetProperty(const Form& window, int32_t control, int32_t property,
                 const PropertyValue& value) {
  WindowInstance& instance = LoadedInstance(window);
  if (control == kWindowItself) {
    WriteWindowProperty(instance, property, value);
  } else {
    WriteControlProperty(instance, control, property, value);
  }
}

}  // namespace

PropertyValue GetNumberedProperty(const Form& window, int32_t control, int32_t property) {
  WindowInstance& instance = LoadedInstance(window);
  if (control == kWindowItself) return ReadWindowProperty(instance, property);
  return ReadControlProperty(instance, control, property);
}

void SetNumberedProperty(const Form& window, int32_t control, int32_t property, int32_t value) {
  SetProperty(window, control, property, PropertyValue(value));
}

void SetNumberedProperty(const Form& window, int32_t control, int32_t property, const char* text) {
  SetProperty(window, control, property, PropertyValue(OwnedText::Copy(text ? text : "")));
}

OwnedText GetNumberedText(const Form& window, int32_t control, int32_t property) {
  PropertyValue value = GetNumberedProperty(window, control, property);
  if (auto* text = std::get_if<OwnedText>(&value)) return std::move(*text);
  return DecimalText(std::get<int32_t>(value));
}

int32_t GetNumberedInt(const Form& window, int32_t control, int32_t property) {
  PropertyValue value = GetNumberedProperty(window, control, property);
  if (auto* number = std::get_if<int32_t>(&value)) return *number;
  return 0;  // a text property: callers read those with GetNumberedText
}

}  // namespace tamrivo
