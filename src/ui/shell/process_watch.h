// Waits for programs to end, at no cost while they run: the system waits on their handles and
// the end reaches the program's thread as a message, in its own loop or in a modal one. One
// watch at a time, set up whole before it replaces the last one. No Win32 types here.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "system/processes.h"

namespace tamrivo {

// A watch set up and not yet started: the system waits on its processes, but their ends count
// only once it is the watch (StartWatch). Dropping it ends its waits. Move-only.
class ProcessWatch {
 public:
  struct State;
  ProcessWatch(ProcessWatch&&) noexcept;
  ProcessWatch& operator=(ProcessWatch&&) noexcept;
  ~ProcessWatch();

 private:
  friend std::optional<ProcessWatch> SetUpWatch(HeldProcesses processes, void (*allEnded)(),
                                                void (*oneEnded)());
  friend void StartWatch(ProcessWatch watch);
  explicit ProcessWatch(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

// Sets up a watch on the opened processes; those that have ended count as ended. `allEnded` is
// called once, on this thread, from the message loop, when none of them runs any more, and
// `oneEnded` (when given) at every end before that. Nothing when the system's waits cannot be
// set up; the running watch stays as it was then.
std::optional<ProcessWatch> SetUpWatch(HeldProcesses processes, void (*allEnded)(),
                                       void (*oneEnded)() = nullptr);

// Makes it the watch, replacing the last one. When its processes have all ended, the end still
// comes through the loop, never inside this call.
void StartWatch(ProcessWatch watch);

// How many of the watched processes still run; 0 without a watch.
int32_t WatchedProcessesRunning();

// The watched processes, ended ones too; none without a watch.
const HeldProcesses* WatchedProcesses();

// Adds processes to the running watch: their ends count with the others', and when all have
// ended, `allEnded` is called again. False without a watch, or when the system's waits cannot
// be set up (the watch stays as it was).
bool WatchAlso(HeldProcesses processes);

// Ends the watch; `allEnded` is not called for it any more.
void StopWatchingProcesses();

}  // namespace tamrivo
