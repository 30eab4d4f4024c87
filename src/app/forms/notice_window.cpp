// NoticeWindow as data: one line that says which action comes when, the warning's two buttons,
// a close button, and the timer of its time on screen.
#include "app/forms/notice_window.h"

#include <array>

#include "app/forms/corner_form.h"
#include "app/handlers.h"

namespace tamrivo {
namespace {

// clang-format off
constexpr std::array<ControlRecord, kNoticeWindowControlCount> kControls{{
    // Runs while the notice is shown (notice.cpp).
    {.name = "NoticeTimer", .formName = "时钟1", .kind = ControlKind::Timer, .parent = kNoParent,
     .left = 0, .top = 0, .width = 26, .height = 26, .settings = {.period = 0},
     .event = CloseNotice},
    {.name = "NoticeCloseButton", .formName = "按钮3", .kind = ControlKind::PushButton, .parent = kNoParent,
     .left = 266, .top = 56, .width = 112, .height = 32, .tabStop = true, .text = "关闭",
     .event = CloseNotice},
    {.name = "NoticePostponeButton", .formName = "按钮2", .kind = ControlKind::PushButton, .parent = kNoParent,
     .left = 141, .top = 56, .width = 112, .height = 32, .tabStop = true, .text = "推迟10分钟(&P)",
     .event = NoticePostponeClicked},
    {.name = "NoticeCancelButton", .formName = "按钮1", .kind = ControlKind::PushButton, .parent = kNoParent,
     .left = 16, .top = 56, .width = 112, .height = 32, .tabStop = true, .text = "取消定时(&C)",
     .event = NoticeCancelClicked},
    {.name = "NoticeLine", .formName = "标签1", .kind = ControlKind::Label, .parent = kNoParent,
     .left = 8, .top = 16, .width = 378, .height = 24, .text = "", .settings = kCornerLineSettings},
}};
// clang-format on

static_assert(RowsInPlace(kControls, kNoticeWindowRows),
              "a control row is not at the place or of the kind its list row gives");

}  // namespace

// Its close box and Esc close it as its 关闭 does.
extern constexpr Form NoticeWindow = CornerForm({
    .name = "NoticeWindow",
    .title = "Tamrivo 通知",
    .width = 400,
    .height = 136,
    .escCloses = true,
    .closeBox = true,
    .events = {.closeRequest = NoticeCloseRequested},
    .controls = kControls,
});

}  // namespace tamrivo
