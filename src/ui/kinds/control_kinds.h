// The table of control kinds: one row per ControlKind (ui/engine/control_kind.h says what a row
// holds), which the engine is handed at start. Adding a kind is adding a row, with a file of
// its own when its behaviour needs one. Internal to the layer.
#pragma once

#include <span>

#include "ui/engine/control_kind.h"

namespace tamrivo {

std::span<const ControlKindTraits> ControlKinds();

}  // namespace tamrivo
