// NoticeWindow as the scheduler drives it: a corner window (corner_window.h) like the last
// warning, with a timer that takes it away.
#include "app/notice.h"

#include "app/corner_window.h"
#include "app/fields.h"
#include "app/forms/main_window.h"
#include "app/forms/notice_window.h"
#include "services/datetime.h"
#include "services/notice_text.h"
#include "services/text.h"
#include "ui/engine/window.h"

namespace tamrivo {

bool ShowNotice(int32_t seconds) {
  const OwnedText line =
      NoticeText(seconds, SecondsOf(CurrentDateTime()) + seconds, SelectedItemText(ActionCombo));
  if (!ShowCornerWindow(NoticeWindow, NoticeLine, line.get())) return false;
  // Its time on screen counts from the latest notice, also one that replaces another: a
  // timer's period written again as it is does not restart it.
  SetControlProperty(NoticeWindow, NoticeTimer, kPeriod, 0);
  SetControlProperty(NoticeWindow, NoticeTimer, kPeriod, kNoticeShownFor);
  return true;
}

void HideNotice() {
  if (!IsWindowLoaded(NoticeWindow)) return;
  SetControlProperty(NoticeWindow, NoticeTimer, kPeriod, 0);
  HideCornerWindow(NoticeWindow);
}

}  // namespace tamrivo
