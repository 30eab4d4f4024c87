// The running programs that a trigger waits for, found by id or by file name and opened for
// the wait, and the time since the user last touched a key or the mouse. No Win32 types here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamrivo {

// A process as the system lists it: its id, its file name (render.exe) and its session; no
// session when it could not be read.
struct ProcessEntry {
  uint32_t id = 0;
  std::wstring name;
  std::optional<uint32_t> session;
};

// The ids of the listed processes whose file name is `name`, without regard to case, that run
// in `session`. A process whose session could not be read is of no session, and when `session`
// is unknown nothing matches: a name never reaches a program of another user.
std::vector<uint32_t> ProcessesNamedIn(const std::vector<ProcessEntry>& processes,
                                       std::wstring_view name, std::optional<uint32_t> session);

// The ids of the running processes of this program's session whose file name is `name`.
std::vector<uint32_t> ProcessesNamed(std::wstring_view name);

// The file name of the running process with that id, such as render.exe; nothing when no
// process has it.
std::optional<std::wstring> ProcessName(uint32_t id);

// Whether the id is this process's own, or the name (in any case) the file name of this
// process's program.
bool IsThisProgram(uint32_t id, std::wstring_view name);

struct OpenedProcesses;

// Processes opened for a wait on their end (and for reading their counters, where this program
// may), each open as long as this lives. While a handle to a process is open, its id names no
// other process, not even after it has ended, so a wait opened later by that id reaches the same
// process. Move-only.
class HeldProcesses {
 public:
  HeldProcesses() = default;
  HeldProcesses(HeldProcesses&& other) noexcept;
  HeldProcesses& operator=(HeldProcesses&& other) noexcept;
  HeldProcesses(const HeldProcesses&) = delete;
  HeldProcesses& operator=(const HeldProcesses&) = delete;
  ~HeldProcesses();

  std::size_t size() const { return handles_.size(); }
  // The process's handle, for the system's wait on it; it stays this holder's.
  void* handle(std::size_t index) const { return handles_[index]; }
  // The process's id, which names no other process while it is held.
  uint32_t id(std::size_t index) const;
  // Takes the other's processes into this holder; closes those from `size` on.
  void Append(HeldProcesses&& other);
  void Truncate(std::size_t size);

 private:
  friend OpenedProcesses OpenForWait(const std::vector<uint32_t>& ids);
  void Close();
  std::vector<void*> handles_;
};

// Whether this program may wait for processes to end: Denied when it cannot open one of them
// (access denied, or any failure other than an id that names no process), else NoSuchProcess
// when none runs (one that has ended or cannot be found has ended).
enum class WaitRight : uint8_t { Granted, NoSuchProcess, Denied };

struct OpenedProcesses {
  WaitRight right = WaitRight::NoSuchProcess;
  HeldProcesses processes;  // each one opened, the ended ones too; none when Denied
};

// Opens each process for a wait on its end, and for reading its counters where the process
// allows it (system/activity_counters.h); one that allows only the wait is waited for all the same.
OpenedProcesses OpenForWait(const std::vector<uint32_t>& ids);

// Milliseconds since the last input of the session, key or mouse.
uint32_t MillisecondsSinceInput();

}  // namespace tamrivo
