// How the handlers read and write MainWindow's fields and the windows' other properties: each
// read is a new text, converted and released at once; an empty field reads as "".
#pragma once

#include <cstddef>
#include <cstdint>

#include "app/forms/main_window.h"
#include "services/convert.h"
#include "ui/engine/window.h"

namespace tamrivo {

inline double NumberOf(EditBoxControl edit) {
  return ToNumber(GetControlProperty(MainWindow, edit, kText).c_str());
}

inline int32_t IntOf(EditBoxControl edit) {
  return ToInt(GetControlProperty(MainWindow, edit, kText).c_str());
}

inline void WriteText(EditBoxControl edit, const char* text) {
  SetControlProperty(MainWindow, edit, kText, text);
}

// The number as ToText writes it: up to 13 significant digits, no trailing zeros.
inline void WriteNumber(EditBoxControl edit, double value) {
  const OwnedText text = ToText(value);
  WriteText(edit, text.get());
}

inline bool IsChecked(CheckableControl button) {
  return GetControlProperty(MainWindow, button, kChecked);
}

// The item value of the combo box's selected item; -1 when none is selected.
inline int32_t SelectedItemValue(ComboBoxControl combo) {
  return ComboItemValue(MainWindow, combo.index(),
                        GetControlProperty(MainWindow, combo, kSelection));
}

// Selects the combo box's item with the value; none when it has no such item. The box keeps
// its form's items in form order.
inline void SelectItemValue(ComboBoxControl combo, int32_t value) {
  const auto& items = MainWindow.controls[static_cast<std::size_t>(combo.index())].settings.items;
  int32_t index = -1;
  for (std::size_t i = 0; i < items.size() && index < 0; ++i) {
    if (items[i].value == value) index = static_cast<int32_t>(i);
  }
  SetControlProperty(MainWindow, combo, kSelection, index);
}

// The text of the combo box's selected item; "" when none is selected. The box keeps its
// form's items in form order, so the form's texts are the items' texts.
inline const char* SelectedItemText(ComboBoxControl combo) {
  const int32_t index = GetControlProperty(MainWindow, combo, kSelection);
  const auto& items = MainWindow.controls[static_cast<std::size_t>(combo.index())].settings.items;
  return index >= 0 && static_cast<std::size_t>(index) < items.size()
             ? items[static_cast<std::size_t>(index)].text
             : "";
}

// A timer runs while its period is not 0.
inline int32_t PeriodOf(TimerControl timer) {
  return GetControlProperty(MainWindow, timer, kPeriod);
}
inline void SetPeriod(TimerControl timer, int32_t milliseconds) {
  SetControlProperty(MainWindow, timer, kPeriod, milliseconds);
}

inline void SetButtonCaption(Control<ControlKind::PushButton> button, const char* caption) {
  SetControlProperty(MainWindow, button, kButtonCaption, caption);
}

// A window as a whole: shown or hidden, enabled or not.
inline bool IsShown(const Form& window) { return GetControlProperty(window, kVisible); }
inline void SetShown(const Form& window, bool shown) {
  SetControlProperty(window, kVisible, shown);
}
inline bool IsEnabled(const Form& window) { return !GetControlProperty(window, kDisabled); }
inline void Enable(const Form& window) { SetControlProperty(window, kDisabled, false); }

// The text of a label of any window.
inline OwnedText LabelText(const Form& window, Control<ControlKind::Label> label) {
  return GetControlProperty(window, label, kCaption);
}
inline void SetLabelText(const Form& window, Control<ControlKind::Label> label, const char* text) {
  SetControlProperty(window, label, kCaption, text);
}

}  // namespace tamrivo
