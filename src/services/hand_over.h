// How a start reaches the Tamrivo that runs in its session, as steps over a link that does the
// looking and the sending. A Tamrivo runs when a window takes commands, and is trusted only
// when its process runs at an integrity level no lower than the start's: a window of a program
// with fewer rights is passed over as if it were not there. The session's name is owned by the
// first Tamrivo; a program that holds it without being Tamrivo delays a start by a short grace
// at most. A start with a command hands it to a trusted window, and when none takes commands,
// starts one (for a schedule) and waits until it does. A window that is starting or ending, or
// busy with another command, is asked again; one that vanished is looked for again. Every
// command carries the start's deadline, after which the Tamrivo does not apply it, and the
// whole wait is bounded. No Win32 here.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace tamrivo {

// The longest that a start with a command waits, first start included (ms): a command must
// reach a Tamrivo before this, and the answer of one that arrived in time may take
// kAnswerGrace more.
inline constexpr int64_t kHandOverBound = 8500;
inline constexpr int64_t kAnswerGrace = 1000;
// How often a start looks again for a Tamrivo that is not ready yet (ms).
inline constexpr int64_t kHandOverPause = 100;
// A start starts Tamrivo at most this often: one that ends at once is not started for ever.
inline constexpr int32_t kMostResidentStarts = 3;
// How long the owner of the session's name may take to show a window that takes commands
// before a start stops taking it for a Tamrivo that is starting (ms).
inline constexpr int64_t kNameOwnerGrace = 3000;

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

// A window that takes commands, and the integrity level of its process when it could be read.
struct CommandWindow {
  uint64_t id = 0;
  std::optional<uint32_t> integrity;
};

class HandOverLink {
 public:
  // The windows that take commands now, in the order found.
  virtual std::vector<CommandWindow> Windows() = 0;
  // This process's integrity level, when it could be read.
  virtual std::optional<uint32_t> OwnIntegrity() = 0;
  // Takes the session's name for this process when no one owns it, or its owner has ended.
  virtual bool OwnName() = 0;
  // The Tamrivo that this start started is still running.
  virtual bool StartedRuns() = 0;
  // Hands the command over; it must arrive before `deadline` (Now's clock), and its answer is
  // awaited until kAnswerGrace after it.
  virtual SendResult Send(uint64_t window, int64_t deadline) = 0;
  // Starts a Tamrivo of its own that takes commands; false when it could not be started.
  virtual bool StartTamrivo() = 0;
  virtual int64_t Now() = 0;  // ms
  virtual void Pause(int64_t milliseconds) = 0;

 protected:
  ~HandOverLink() = default;
};

// The windows that a start may trust: those whose process does not run at a lower integrity
// level than the start's. A level that cannot be read is left to the system, which keeps a
// command from a process with more rights (Denied).
std::vector<uint64_t> TrustedWindows(HandOverLink& link);

enum class InstanceClaim : uint8_t {
  Owned,     // this process owns the session's name: it is the session's Tamrivo
  Another,   // a trusted Tamrivo takes commands
  NameHeld,  // the name's owner showed no window that takes commands within the grace
};

// Who is the session's Tamrivo: this process when it can own the name; another when one takes
// commands; and when the name's owner shows none within kNameOwnerGrace, this process all the
// same, without the name. Returns within the grace.
InstanceClaim ClaimInstance(HandOverLink& link);

enum class HandOverResult : uint8_t {
  Done,
  NothingToDo,
  NoTamrivo,    // none runs, and none was to be started
  Unreachable,  // none answered within the bound, or none could be started; nothing changed
                // unless a Tamrivo hung while it applied the command
  Denied,       // one runs with more rights than this start
  // The Tamrivo refused the command, which changed nothing.
  MayNotWait,  // it may not wait on a program of the trigger
  OnTamrivo,   // the trigger names that Tamrivo itself
  Failed,      // it could not apply it
};

// Hands the command over; `startsTamrivo` for a schedule, which a Tamrivo of its own takes when
// none runs. Returns within kHandOverBound + kAnswerGrace.
HandOverResult HandOver(HandOverLink& link, bool startsTamrivo);

}  // namespace tamrivo
