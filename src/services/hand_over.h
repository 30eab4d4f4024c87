// How a start with a command reaches the Tamrivo that runs in its session, as steps over a link
// that does the sending: find the windows that take commands, hand the command to each, and
// when none runs, start one (for a schedule) and wait until it takes commands. A window that
// is starting or ending, or busy with another command, is asked again; one that vanished is
// looked for again. The whole wait is bounded. No Win32 here.
#pragma once

#include <cstdint>
#include <vector>

namespace tamrivo {

// The longest that a start with a command waits for an answer, first start included (ms).
inline constexpr int64_t kHandOverBound = 9000;
// How often a start looks again for a Tamrivo that is not ready yet (ms).
inline constexpr int64_t kHandOverPause = 100;
// A start starts Tamrivo at most this often: one that ends at once is not started for ever.
inline constexpr int32_t kMostResidentStarts = 3;

enum class SendResult : uint8_t {
  Done,         // the command was applied
  NothingToDo,  // nothing to cancel, nothing scheduled
  NotReady,     // the window is starting or ending
  Busy,         // it is applying another command
  NoAnswer,     // no answer in time, or an answer that is not ours
  Gone,         // the window went away before the command reached it
  Denied,       // the system kept the command from it (it runs with more rights)
  // It refused the command, which changed nothing (CommandAnswer says why).
  MayNotWait,
  OnTamrivo,
  TooLate,
  Failed,
};

class HandOverLink {
 public:
  // The windows that take commands now, in the order found.
  virtual std::vector<uint64_t> Windows() = 0;
  // A Tamrivo holds the session's name, or the one this start started is still running.
  virtual bool TamrivoRuns() = 0;
  virtual SendResult Send(uint64_t window, int64_t timeout) = 0;
  // Starts a Tamrivo of its own that takes commands; false when it could not be started.
  virtual bool StartTamrivo() = 0;
  virtual int64_t Now() = 0;  // ms
  virtual void Pause(int64_t milliseconds) = 0;

 protected:
  ~HandOverLink() = default;
};

enum class HandOverResult : uint8_t {
  Done,
  NothingToDo,
  NoTamrivo,    // none runs, and none was to be started
  Unreachable,  // none answered within the bound, or none could be started
  Denied,       // one runs with more rights than this start
  // The Tamrivo refused the command, which changed nothing.
  MayNotWait,  // it may not wait on a program of the trigger
  OnTamrivo,   // the trigger names that Tamrivo itself
  Failed,      // it could not apply it
};

// Hands the command over; `startsTamrivo` for a schedule, which a Tamrivo of its own takes when
// none runs.
HandOverResult HandOver(HandOverLink& link, bool startsTamrivo);

}  // namespace tamrivo
