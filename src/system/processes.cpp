#include "system/processes.h"

#include <windows.h>
#include <tlhelp32.h>

#include <utility>

#include "system/process_calls.h"

namespace tamrivo {
namespace {

ProcessCalls g_processCalls = RealProcessCalls();

bool SameName(std::wstring_view a, std::wstring_view b) {
  return a.size() == b.size() &&
         CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

std::optional<uint32_t> SessionOf(uint32_t id) {
  DWORD session = 0;
  if (!ProcessIdToSessionId(id, &session)) return std::nullopt;
  return session;
}

// Calls `visit` with each running process until it returns true.
template <typename Visit>
void ForEachProcess(Visit visit) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return;
  PROCESSENTRY32W entry{.dwSize = sizeof entry};
  for (BOOL more = Process32FirstW(snapshot, &entry); more;
       more = Process32NextW(snapshot, &entry)) {
    if (visit(entry)) break;
  }
  CloseHandle(snapshot);
}

// The file name of this process's program, such as tamrivo.exe.
std::wstring OwnProgramName() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  const std::size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// Opens a process for the wait on its end and, where this program may, for reading its
// counters as well (a trigger waits for a program to go quiet on the same handle). A process
// that refuses the counters is still waited for: its counters cannot be read, and that is all.
HANDLE OpenForWaitAndCounters(uint32_t id) {
  HANDLE process =
      g_processCalls.openProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
  if (process || GetLastError() != ERROR_ACCESS_DENIED) return process;
  return g_processCalls.openProcess(SYNCHRONIZE, FALSE, id);
}

}  // namespace

ProcessCalls RealProcessCalls() {
  return ProcessCalls{
      .openProcess = ::OpenProcess,
      .registerWaitForSingleObject = ::RegisterWaitForSingleObject,
  };
}

const ProcessCalls& CurrentProcessCalls() { return g_processCalls; }

ProcessCalls SetProcessCalls(const ProcessCalls& calls) {
  return std::exchange(g_processCalls, calls);
}

std::vector<uint32_t> ProcessesNamedIn(const std::vector<ProcessEntry>& processes,
                                       std::wstring_view name, std::optional<uint32_t> session) {
  std::vector<uint32_t> ids;
  if (!session) return ids;
  for (const ProcessEntry& process : processes) {
    if (process.session == session && SameName(process.name, name)) ids.push_back(process.id);
  }
  return ids;
}

std::vector<uint32_t> ProcessesNamed(std::wstring_view name) {
  std::vector<ProcessEntry> processes;
  ForEachProcess([&](const PROCESSENTRY32W& entry) {
    processes.push_back({.id = entry.th32ProcessID,
                         .name = entry.szExeFile,
                         .session = SessionOf(entry.th32ProcessID)});
    return false;
  });
  return ProcessesNamedIn(processes, name, SessionOf(GetCurrentProcessId()));
}

std::optional<std::wstring> ProcessName(uint32_t id) {
  std::optional<std::wstring> name;
  ForEachProcess([&](const PROCESSENTRY32W& entry) {
    if (entry.th32ProcessID != id) return false;
    name = entry.szExeFile;
    return true;
  });
  return name;
}

bool IsThisProgram(uint32_t id, std::wstring_view name) {
  return id == GetCurrentProcessId() || (!name.empty() && SameName(name, OwnProgramName()));
}

HeldProcesses::HeldProcesses(HeldProcesses&& other) noexcept
    : handles_(std::exchange(other.handles_, {})) {}

HeldProcesses& HeldProcesses::operator=(HeldProcesses&& other) noexcept {
  if (this != &other) {
    Close();
    handles_ = std::exchange(other.handles_, {});
  }
  return *this;
}

HeldProcesses::~HeldProcesses() { Close(); }

uint32_t HeldProcesses::id(std::size_t index) const { return GetProcessId(handles_[index]); }

void HeldProcesses::Append(HeldProcesses&& other) {
  handles_.insert(handles_.end(), other.handles_.begin(), other.handles_.end());
  other.handles_.clear();
}

void HeldProcesses::Truncate(std::size_t size) {
  while (handles_.size() > size) {
    CloseHandle(handles_.back());
    handles_.pop_back();
  }
}

void HeldProcesses::Close() {
  for (void* handle : std::exchange(handles_, {})) CloseHandle(handle);
}

OpenedProcesses OpenForWait(const std::vector<uint32_t>& ids) {
  OpenedProcesses opened;
  for (uint32_t id : ids) {
    HANDLE process = OpenForWaitAndCounters(id);
    if (!process) {
      // Only a process that cannot be found has ended (its id names none). One that may not be
      // opened still runs, and so may one that failed to open for any other reason: a wait
      // that cannot be made is no end.
      if (GetLastError() != ERROR_INVALID_PARAMETER) return {.right = WaitRight::Denied};
      continue;
    }
    opened.processes.handles_.push_back(process);
    // A process that has ended stays while anyone holds a handle to it; it runs no more.
    if (WaitForSingleObject(process, 0) == WAIT_TIMEOUT) opened.right = WaitRight::Granted;
  }
  return opened;
}

uint32_t MillisecondsSinceInput() {
  LASTINPUTINFO input{.cbSize = sizeof input};
  if (!GetLastInputInfo(&input)) return 0;
  // Both count from the system's start and wrap after 49.7 days; the difference does not care.
  return static_cast<uint32_t>(GetTickCount()) - static_cast<uint32_t>(input.dwTime);
}

}  // namespace tamrivo
