// The last warning's window, as the scheduler shows and hides it.
#pragma once

#include <cstdint>

namespace tamrivo {

// Shows WarningWindow, loading it the first time, with the line "将在 N 秒后" and the action
// selected in ActionCombo now, or while the action is held, that another user is at the
// computer (其他用户正在使用，暂缓关机). It comes up on top without taking the focus, and stays
// answerable while a message box or AboutWindow holds the other windows disabled. False when
// it could not be loaded: then no warning is on screen.
bool ShowLastWarning(int32_t seconds, bool held);

// Hides WarningWindow if it is shown.
void HideLastWarning();

}  // namespace tamrivo
