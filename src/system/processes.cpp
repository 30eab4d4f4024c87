#include "system/processes.h"

#include <windows.h>
#include <tlhelp32.h>

namespace tamrivo {
namespace {

bool SameName(std::wstring_view a, std::wstring_view b) {
  return a.size() == b.size() &&
         CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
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

}  // namespace

std::vector<uint32_t> ProcessesNamed(std::wstring_view name) {
  std::vector<uint32_t> ids;
  ForEachProcess([&](const PROCESSENTRY32W& entry) {
    if (SameName(entry.szExeFile, name)) ids.push_back(entry.th32ProcessID);
    return false;
  });
  return ids;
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

WaitRight MayWaitFor(uint32_t id) {
  if (HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id)) {
    // A process that has ended stays while anyone holds a handle to it; it runs no more.
    const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running ? WaitRight::Granted : WaitRight::NoSuchProcess;
  }
  return GetLastError() == ERROR_ACCESS_DENIED ? WaitRight::Denied : WaitRight::NoSuchProcess;
}

uint32_t MillisecondsSinceInput() {
  LASTINPUTINFO input{.cbSize = sizeof input};
  if (!GetLastInputInfo(&input)) return 0;
  // Both count from the system's start and wrap after 49.7 days; the difference does not care.
  return static_cast<uint32_t>(GetTickCount()) - static_cast<uint32_t>(input.dwTime);
}

}  // namespace tamrivo
