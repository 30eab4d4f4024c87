// The windows by the notification area, the last warning and the notice before it, as the
// scheduler shows and hides them.
#pragma once

#include "ui/engine/form.h"

namespace tamrivo {

// Shows the window with `text` on its line, loading it the first time, owned by MainWindow (so
// it goes with it, and shows while MainWindow is hidden in the tray). It comes up on top
// without taking the focus, and stays answerable while a message box or AboutWindow holds the
// other windows disabled. False when it could not be loaded.
bool ShowCornerWindow(const Form& window, Control<ControlKind::Label> line, const char* text);

// Hides the window if it is shown.
void HideCornerWindow(const Form& window);

}  // namespace tamrivo
