// The window layer: what the handlers may do with windows and controls. A window is named by
// its form (a form has at most one live window) and a control by its index in the form, or
// kWindowItself for the window. Everything runs on the GUI thread; events are raised
// synchronously. No Win32 types here.
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <variant>

#include "services/text.h"
#include "ui/engine/form.h"

namespace tamrivo {

inline constexpr int32_t kWindowItself = -1;

// A property of windows and controls: the type of its value (int32_t, bool or OwnedText), the
// kinds that have it (and kWindowItselfBit when the window has it too), whether it can be
// written, and its number.
template <typename Value, KindSet kinds, bool writable = true>
struct Property {
  int32_t number;
};

// Shared by every kind; place, size, visible and disabled by the window too.
inline constexpr Property<int32_t, kEveryKind | kWindowItselfBit> kLeft{0}, kTop{1}, kWidth{2},
    kHeight{3};
inline constexpr Property<OwnedText, kEveryKind> kTag{4};
inline constexpr Property<bool, kEveryKind | kWindowItselfBit> kVisible{5}, kDisabled{6};
// By kind. The numbers of different kinds overlap; the types keep them apart.
inline constexpr Property<OwnedText, kKindsOf<ControlKind::EditBox> | kWindowItselfBit> kText{
    8};  // or title
inline constexpr Property<int32_t, kKindsOf<ControlKind::Timer>> kPeriod{
    8};  // milliseconds, 0 stopped
inline constexpr Property<OwnedText, kKindsOf<ControlKind::PushButton>> kButtonCaption{10};
inline constexpr Property<
    OwnedText, kKindsOf<ControlKind::CheckBox, ControlKind::RadioButton, ControlKind::Label>>
    kCaption{11};
inline constexpr Property<bool, kKindsOf<ControlKind::CheckBox, ControlKind::RadioButton>> kChecked{
    18};
inline constexpr Property<int32_t, kKindsOf<ControlKind::ComboBox>> kSelection{
    19};  // the item, -1 none
// A web view's own, in their index order.
inline constexpr Property<int32_t, kKindsOf<ControlKind::WebView>> kFontSize{
    8};  // 0 to 4; applied clamped
inline constexpr Property<bool, kKindsOf<ControlKind::WebView>> kOffline{9}, kSilent{10};
inline constexpr Property<OwnedText, kKindsOf<ControlKind::WebView>> kUrl{11};  // writing navigates
inline constexpr Property<OwnedText, kKindsOf<ControlKind::WebView>, false> kStatusText{12};
inline constexpr Property<OwnedText, kKindsOf<ControlKind::WebView>, false> kPageCaption{
    13};  // page title

// Whether a control of the kinds `control` may be given the property of the kinds `property`:
// every kind it may have must have the property.
template <KindSet control, KindSet property>
concept HasProperty = (control & ~property) == 0;

// The value a property of type Value is written with: the same type, or GBK text for a text.
template <typename Given, typename Value>
concept PropertyInput = (std::same_as<Value, OwnedText> &&
                         std::convertible_to<Given, const char*>) ||
                        (!std::same_as<Value, OwnedText> && std::same_as<Given, Value>);

// Numbered access, without the checks of the typed operations below, which it serves. For code
// that has a control or a property only as a number when it runs: tests that walk a form's
// records or probe what the layer does with numbers it does not expect. A property the kind
// does not have reads as 0 and its write does nothing.
// Integers and bools (0 or 1) as int32_t, texts as OwnedText.
using PropertyValue = std::variant<int32_t, OwnedText>;
PropertyValue GetNumberedProperty(const Form& window, int32_t control, int32_t property);
void SetNumberedProperty(const Form& window, int32_t control, int32_t property, int32_t value);
void SetNumberedProperty(const Form& window, int32_t control, int32_t property, const char* text);
// The two shapes of a numbered read: a text (new OwnedText) and an integer. An integer property
// read as text gives its decimal text; a text property read as an integer 0. Likewise a number
// written to a text property is written as its decimal text.
OwnedText GetNumberedText(const Form& window, int32_t control, int32_t property);
int32_t GetNumberedInt(const Form& window, int32_t control, int32_t property);

namespace property_detail {
template <typename Value>
Value Read(const Form& window, int32_t control, int32_t property) {
  if constexpr (std::same_as<Value, OwnedText>) {
    return GetNumberedText(window, control, property);
  } else if constexpr (std::same_as<Value, bool>) {
    return GetNumberedInt(window, control, property) != 0;
  } else {
    return GetNumberedInt(window, control, property);
  }
}

template <typename Value, typename Given>
void Write(const Form& window, int32_t control, int32_t property, Given value) {
  if constexpr (std::same_as<Value, OwnedText>) {
    SetNumberedProperty(window, control, property, static_cast<const char*>(value));
  } else {
    SetNumberedProperty(window, control, property, static_cast<int32_t>(value));
  }
}
}  // namespace property_detail

// A control's property, read and written with the value's own type. Only the properties of
// the control's kinds compile; a text reads as a new OwnedText and is written as GBK text.
// clang-format 14 joins a requires clause to the declaration after it.
// clang-format off
template <typename Value, KindSet kinds, bool writable, ControlKind... controlKinds>
  requires HasProperty<Control<controlKinds...>::kKinds, kinds>
Value GetControlProperty(const Form& window, Control<controlKinds...> control,
                         Property<Value, kinds, writable> property) {
  return property_detail::Read<Value>(window, control.index(), property.number);
}

template <typename Value, KindSet kinds, PropertyInput<Value> Given, ControlKind... controlKinds>
  requires HasProperty<Control<controlKinds...>::kKinds, kinds>
void SetControlProperty(const Form& window, Control<controlKinds...> control,
                        Property<Value, kinds, true> property, Given value) {
  property_detail::Write<Value>(window, control.index(), property.number, value);
}

// The same for the window itself.
template <typename Value, KindSet kinds, bool writable>
  requires HasProperty<kWindowItselfBit, kinds>
Value GetControlProperty(const Form& window, Property<Value, kinds, writable> property) {
  return property_detail::Read<Value>(window, kWindowItself, property.number);
}

template <typename Value, KindSet kinds, PropertyInput<Value> Given>
  requires HasProperty<kWindowItselfBit, kinds>
void SetControlProperty(const Form& window, Property<Value, kinds, true> property, Given value) {
  property_detail::Write<Value>(window, kWindowItself, property.number, value);
}
// clang-format on

// Creates the window from its form (or brings an existing one to the front). A modal load
// returns when the window has been destroyed. owner: a loaded form, or null.
bool LoadWindow(const Form& form, const Form* owner = nullptr, bool modal = false);

// Destroys the window after the current handler, without a close request.
void RequestDestroy(const Form& window);

// The item value of a combo box item; -1 for an index outside the items.
int32_t ComboItemValue(const Form& window, int32_t control, int32_t index);

// Selects the whole text of an edit box, so that typing replaces it.
void SelectAllText(const Form& window, Control<ControlKind::EditBox> edit);

// A message box: default title "信息：", task-modal unless kSystemModal is given. The flags
// add up the platform's: the buttons (0 OK alone), an icon, the default button, modality.
// Returns OK 0, Cancel 1, Abort 2, Retry 3, Ignore 4, Yes 5, No 6.
enum MessageFlag : int32_t {
  kWarningIcon = 48,
  kInformationIcon = 64,
  kSystemModal = 4096,
};
int32_t ShowMessage(const char* text, int32_t flags = 0, const char* title = nullptr);
// The same box with OK alone, which closes by itself after `closeAfterMs` as if OK were
// pressed: for a program that a script or a scheduled task may have started, which must end
// without a click.
int32_t ShowPassingMessage(const char* text, int32_t flags, const char* title,
                           uint32_t closeAfterMs);

struct EventResult {
  bool handlerRan = false;
  std::optional<bool> result;  // only a bool handler gives one
};
// Calls the handler bound to the event now. control: an index, or kWindowItself for the
// window's events; menu items by kMenuItemBase + index.
inline constexpr int32_t kMenuItemBase = 0x10000;
EventResult RaiseEvent(const Form& window, int32_t control, int32_t event,
                       std::optional<int32_t> argument = std::nullopt);

// Whether the form has a live window.
bool IsWindowLoaded(const Form& form);

}  // namespace tamrivo
