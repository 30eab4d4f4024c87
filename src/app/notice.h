// The notice before the last minute, as the scheduler shows and hides it.
#pragma once

#include <cstdint>

namespace tamrivo {

// Shows NoticeWindow, loading it the first time, with the line "将在 N 分钟后", the action
// selected in ActionCombo now and the time of day it comes at, `seconds` from now on the wall
// clock. Like the last warning it comes up on top without taking the focus, also while
// MainWindow is in the tray, and it stays answerable while a message box holds the other
// windows disabled. It closes by itself kNoticeShownFor after the latest notice. False when it
// could not be loaded: then no notice is on screen.
bool ShowNotice(int32_t seconds);

// Hides NoticeWindow if it is shown.
void HideNotice();

// How long a notice stays on screen, in milliseconds.
inline constexpr int32_t kNoticeShownFor = 15000;

}  // namespace tamrivo
