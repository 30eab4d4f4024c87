// How the handlers read and write MainWindow's fields: each read is a new text, converted
// and released at once; an empty field reads as "".
#pragma once

#include <cstdint>

#include "services/convert.h"
#include "app/forms/main_window.h"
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

inline bool IsChecked(CheckableControl button) { return GetControlProperty(MainWindow, button, kChecked); }

// The item value of the combo box's selected item; -1 when none is selected.
inline int32_t SelectedItemValue(ComboBoxControl combo) {
  return ComboItemValue(MainWindow, combo.index(), GetControlProperty(MainWindow, combo, kSelection));
}

}  // namespace tamrivo
