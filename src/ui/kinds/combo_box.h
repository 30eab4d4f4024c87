// Drop-down list combo boxes: their items and the form's closed height and list reach.
// Internal to the layer.
#pragma once

#include <windows.h>

#include "ui/engine/window_instance.h"

namespace tamrivo {

// Its items, and the form's item selected.
void SetUpComboBox(ControlInstance& combo);
// Items one pixel taller than its font makes them, the closed box as high as its place and the
// opened list reaching the form's dropped height (scaled to the DPI) below its top.
void LayOutComboBox(ControlInstance& combo, const RECT& place, UINT dpi);
// An open list takes Esc and Enter to close itself.
bool ComboBoxWantsKey(HWND combo, UINT key);
// The native window's height: a combo box's includes its opened list.
int32_t ComboBoxCreationHeight(const ControlRecord& record, int32_t placeHeight, UINT dpi);

}  // namespace tamrivo
