// Where no one could see these windows, Tamrivo does not run at all (ProgramMain): a window
// station that is not interactive ends the start before any schedule can.
#include "app/corner_window.h"

#include <string_view>

#include "app/fields.h"
#include "app/forms/main_window.h"
#include "app/handlers.h"
#include "ui/engine/window.h"

namespace tamrivo {

bool ShowCornerWindow(const Form& window, Control<ControlKind::Label> line, const char* text) {
  if (!IsWindowLoaded(window) && !LoadWindow(window, &MainWindow)) return false;
  // Written only when it changes: each write repaints the line.
  if (LabelText(window, line).view() != std::string_view(text ? text : "")) {
    SetLabelText(window, line, text);
  }
  // A message box or a modal window disables every window of the program while it is open;
  // the buttons must work all the same.
  if (!IsEnabled(window)) Enable(window);
  if (!IsShown(window)) SetShown(window, true);
  return true;
}

void HideCornerWindow(const Form& window) {
  if (IsWindowLoaded(window) && IsShown(window)) SetShown(window, false);
}

// Windows asks a program's windows in turn whether the session may end, and stops at the first
// that refuses. A corner window lets the question go on to MainWindow, whose close request
// gives the program's answer with its message and its hiding, whichever window is asked first.
bool CornerWindowSessionEnding() { return true; }

}  // namespace tamrivo
