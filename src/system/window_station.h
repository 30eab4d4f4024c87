// Whether a person can see this process's windows at all. No Win32 types here.
#pragma once

namespace tamrivo {

// False when the process runs in a window station that is not interactive: a task run whether
// the user is logged on or not, a service. Its windows, and a warning among them, show on a
// desktop that nobody sees. True when the system cannot tell.
bool WindowStationVisible();

}  // namespace tamrivo
