// WarningWindow as the scheduler drives it: a corner window (corner_window.h), loaded once,
// then shown and hidden.
#include "app/last_warning.h"

#include "app/corner_window.h"
#include "app/fields.h"
#include "app/forms/main_window.h"
#include "app/forms/warning_window.h"
#include "app/handlers.h"
#include "services/convert.h"
#include "services/text.h"

namespace tamrivo {

bool ShowLastWarning(int32_t seconds, bool held) {
  const OwnedText number = ToText(seconds);
  const OwnedText line =
      held ? ConcatTexts({"其他用户正在使用，暂缓", SelectedItemText(ActionCombo)})
           : ConcatTexts({"将在 ", number, " 秒后", SelectedItemText(ActionCombo)});
  return ShowCornerWindow(WarningWindow, WarningLine, line.get());
}

void HideLastWarning() { HideCornerWindow(WarningWindow); }

// No close box, and Alt+F4 or a close request from anywhere changes nothing: only the buttons
// and the action end the warning.
bool WarningCloseRequested() { return false; }

}  // namespace tamrivo
