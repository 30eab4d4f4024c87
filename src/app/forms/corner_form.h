// What the windows by the notification area, the last warning and a notice, have in common as
// forms: the look of their line, and how they show.
#pragma once

#include "app/handlers.h"
#include "ui/engine/form.h"

namespace tamrivo {

// The line that says what comes when: the face and size of MainWindow's remaining-time line.
inline constexpr FontSpec kCornerLineFont{
    .face = "新宋体", .height = -14, .weight = 700, .charset = 134};
inline constexpr ControlSettings kCornerLineSettings{.alignment = Alignment::Centre,
                                                     .textColour = kBlack,
                                                     .background = kButtonFace,
                                                     .font = &kCornerLineFont};

// The form with the settings of a window by the notification area: it shows in the work
// area's bottom right corner, above every window that is not itself always on top, without
// taking the activation from the window the user works in, and without a button in the
// taskbar; it is hidden until the scheduler has written its line, and lets the question whether
// the session may end go on to MainWindow.
constexpr Form CornerForm(Form form) {
  form.left = 0;  // the stored place, unused
  form.top = 0;
  form.placement = Placement::BottomRight;
  form.minimizeBox = false;
  form.maximizeBox = false;
  form.visible = false;
  form.inTaskbar = false;
  form.enterMovesFocus = false;
  form.alwaysOnTop = true;
  form.activatesWhenShown = false;
  form.icon = nullptr;  // the program file's own
  form.events.sessionEnding = CornerWindowSessionEnding;
  return form;
}

}  // namespace tamrivo
