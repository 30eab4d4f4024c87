// WarningWindow as the scheduler drives it. It is loaded once, owned by MainWindow (so it goes
// with it, and shows while MainWindow is hidden in the tray), then shown and hidden.
#include "app/last_warning.h"

#include "app/fields.h"
#include "app/forms/main_window.h"
#include "app/forms/warning_window.h"
#include "app/handlers.h"
#include "services/convert.h"
#include "services/text.h"
#include "ui/engine/window.h"

namespace tamrivo {

bool ShowLastWarning(int32_t seconds, bool held) {
  if (!IsWindowLoaded(WarningWindow) && !LoadWindow(WarningWindow, &MainWindow)) return false;
  const OwnedText number = ToText(seconds);
  const OwnedText line =
      held ? ConcatTexts({"其他用户正在使用，暂缓", SelectedItemText(ActionCombo)})
           : ConcatTexts({"将在 ", number, " 秒后", SelectedItemText(ActionCombo)});
  // Written only when it changes: each write repaints the line.
  if (LabelText(WarningWindow, WarningLine).view() != line.view()) {
    SetLabelText(WarningWindow, WarningLine, line.get());
  }
  // A message box or a modal window disables every window of the program while it is open;
  // the warning's buttons must work all the same.
  if (!IsEnabled(WarningWindow)) Enable(WarningWindow);
  if (!IsShown(WarningWindow)) SetShown(WarningWindow, true);
  return true;
}

void HideLastWarning() {
  if (IsWindowLoaded(WarningWindow) && IsShown(WarningWindow)) SetShown(WarningWindow, false);
}

// No close box, and Alt+F4 or a close request from anywhere changes nothing: only the buttons
// and the action end the warning.
bool WarningCloseRequested() { return false; }

// Windows asks a program's windows in turn whether the session may end, and stops at the first
// that refuses. The warning lets the question go on to MainWindow, whose close request gives
// the program's answer with its message and its hiding, whichever window is asked first.
bool WarningSessionEnding() { return true; }

}  // namespace tamrivo
