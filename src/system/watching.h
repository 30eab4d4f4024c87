// Whether someone is plainly watching the screen: a presentation, a full-screen game or
// video, or a program that keeps the display on. A trigger that waits for quiet does not take
// such a computer for idle, however little input it has had. No Win32 types here.
#pragma once

#include <optional>

namespace tamrivo {

// True while the shell reports a presentation, a full-screen Direct3D program or a busy
// full-screen program, or while any program keeps the display on (ES_DISPLAY_REQUIRED in the
// system's execution state; Tamrivo itself asks only for the system, never the display, so
// the request is another program's). When one of the two cannot be read the other decides;
// nothing when neither can.
std::optional<bool> SomeoneWatching();

}  // namespace tamrivo
