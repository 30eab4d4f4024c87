// WarningWindow as data: one line that says when which action comes, and the two buttons that
// stop or postpone it.
#include "app/forms/warning_window.h"

#include <array>

#include "app/forms/corner_form.h"
#include "app/handlers.h"

namespace tamrivo {
namespace {

// clang-format off
constexpr std::array<ControlRecord, kWarningWindowControlCount> kControls{{
    {.name = "PostponeButton", .formName = "按钮2", .kind = ControlKind::PushButton, .parent = kNoParent,
     .left = 168, .top = 56, .width = 120, .height = 32, .tabStop = true, .text = "推迟10分钟(&P)",
     .event = PostponeClicked},
    {.name = "CancelButton", .formName = "按钮1", .kind = ControlKind::PushButton, .parent = kNoParent,
     .left = 24, .top = 56, .width = 120, .height = 32, .tabStop = true, .text = "取消定时(&C)",
     .event = CancelClicked},
    {.name = "WarningLine", .formName = "标签1", .kind = ControlKind::Label, .parent = kNoParent,
     .left = 8, .top = 16, .width = 296, .height = 24, .text = "", .settings = kCornerLineSettings},
}};
// clang-format on

static_assert(RowsInPlace(kControls, kWarningWindowRows),
              "a control row is not at the place or of the kind its list row gives");

}  // namespace

// No close box, and no close request ends it: only its buttons and the action do.
extern constexpr Form WarningWindow = CornerForm({
    .name = "WarningWindow",
    .title = "Tamrivo 提醒",
    .width = 320,
    .height = 136,
    .escCloses = false,
    .closeBox = false,
    .events = {.closeRequest = WarningCloseRequested},
    .controls = kControls,
});

}  // namespace tamrivo
