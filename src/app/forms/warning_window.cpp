// WarningWindow as data: one line that says when which action comes, and the two buttons that
// stop or postpone it.
#include "app/forms/warning_window.h"

#include <array>

#include "app/handlers.h"

namespace tamrivo {
namespace {

// The face and size of the remaining-time line of MainWindow.
constexpr FontSpec kLineFont{.face = "新宋体", .height = -14, .weight = 700, .charset = 134};

// clang-format off
constexpr std::array<ControlRecord, kWarningWindowControlCount> kControls{{
    {.name = "PostponeButton", .formName = "按钮2", .kind = ControlKind::PushButton, .parent = kNoParent,
     .left = 168, .top = 56, .width = 120, .height = 32, .tabStop = true, .text = "推迟10分钟(&P)",
     .event = PostponeClicked},
    {.name = "CancelButton", .formName = "按钮1", .kind = ControlKind::PushButton, .parent = kNoParent,
     .left = 24, .top = 56, .width = 120, .height = 32, .tabStop = true, .text = "取消定时(&C)",
     .event = CancelClicked},
    {.name = "WarningLine", .formName = "标签1", .kind = ControlKind::Label, .parent = kNoParent,
     .left = 8, .top = 16, .width = 296, .height = 24, .text = "",
     .settings = {.alignment = Alignment::Centre, .textColour = kBlack, .background = kButtonFace,
                  .font = &kLineFont}},
}};
// clang-format on

static_assert(RowsInPlace(kControls, kWarningWindowRows),
              "a control row is not at the place or of the kind its list row gives");

}  // namespace

extern constexpr Form WarningWindow{
    .name = "WarningWindow",
    .title = "Tamrivo 提醒",
    .left = 0,  // the stored place; the window shows by the notification area instead
    .top = 0,
    .width = 320,
    .height = 136,
    .placement = Placement::BottomRight,
    .minimizeBox = false,
    .maximizeBox = false,
    .visible = false,  // the scheduler shows it once the line is written
    .inTaskbar = false,
    .escCloses = false,
    .enterMovesFocus = false,
    .alwaysOnTop = true,
    .activatesWhenShown = false,
    .closeBox = false,
    .icon = nullptr,
    .events = {.closeRequest = WarningCloseRequested, .sessionEnding = WarningSessionEnding},
    .controls = kControls,
    .menu = {},
};

}  // namespace tamrivo
