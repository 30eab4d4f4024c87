// Waits for programs to end, at no cost while they run: the system waits on their handles and
// the end reaches the program's thread as a message, in its own loop or in a modal one. One
// watch at a time. No Win32 types here.
#pragma once

#include <cstdint>
#include <vector>

namespace tamrivo {

// Watches the processes, replacing the last watch. `allEnded` is called once, on this thread,
// from the message loop, when none of them runs any more; a process that could not be opened
// has ended. False when the watch could not be set up (nothing is watched then).
bool WatchProcesses(const std::vector<uint32_t>& ids, void (*allEnded)());

// How many of the watched processes still run; 0 without a watch.
int32_t WatchedProcessesRunning();

// Ends the watch; `allEnded` is not called for it any more.
void StopWatchingProcesses();

}  // namespace tamrivo
