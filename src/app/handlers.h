// The program's own event handlers, bound to the windows' events by their forms.
#pragma once

#include <cstdint>

namespace tamrivo {

// Countdown and at-time schedules. A resume from stand-by or hibernation and a change of the
// clock make them look at once; a suspend makes the next look count as one after a sleep. When
// MainWindow goes, the program ends and no schedule may act any more.
void StartStopClicked();
void CountdownTick();
void AtTimeTick();
// A trigger looks on the clock's tick while it has something to look at (an idle or quiet wait,
// or its last minute): a second timer would wake the program a second time each second.
void TriggerTick();
void ComputerSuspending();
void ComputerResumed();
void ClockChanged();
void MainWindowDestroyed();

// The last warning: its two buttons act on the schedule it speaks for; a close request is
// refused.
void CancelClicked();
void PostponeClicked();
bool WarningCloseRequested();

// A notice before the last minute: its 取消定时 and 推迟10分钟 do as the warning's on the
// schedule it speaks for; its 关闭, close box or Esc, or its time on screen over, take it away.
void NoticeCancelClicked();
void NoticePostponeClicked();
void CloseNotice();
bool NoticeCloseRequested();

// The last warning and a notice: the question whether the session may end is MainWindow's to
// answer.
bool CornerWindowSessionEnding();

// Input field rules.
void CountEditChanged();
void HourEditChanged();
void MinuteEditChanged();
void CountSpinnerPressed(int32_t direction);
void HourSpinnerPressed(int32_t direction);
void MinuteSpinnerPressed(int32_t direction);
void CountdownRadioClicked();
void AtTimeRadioClicked();
void FlashCheckClicked();

// The main window as a whole.
void MainWindowCreated();
void ClockTick();
bool CloseRequested();
void TrayNotified(int32_t type);
void ExitSelected();

// AboutButton and AboutItem: AboutWindow, modally, without a parent.
void AboutRequested();

}  // namespace tamrivo
