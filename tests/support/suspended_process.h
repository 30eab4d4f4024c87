// A process that runs until the test ends it: a program started suspended, which never gets to
// run its own code. Header-only, for every test program that waits on processes.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace tamrivo::test {

class SuspendedProcess {
 public:
  // The program (a full path) started suspended, with no window; id() is 0 when it could not be.
  explicit SuspendedProcess(const std::wstring& program) {
    std::wstring line = L"\"" + program + L"\"";
    STARTUPINFOW startup{.cb = sizeof startup};
    CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE,
                   CREATE_SUSPENDED | CREATE_NO_WINDOW, nullptr, nullptr, &startup, &info_);
  }
  SuspendedProcess(const SuspendedProcess&) = delete;
  SuspendedProcess& operator=(const SuspendedProcess&) = delete;
  ~SuspendedProcess() {
    End();
    if (info_.hThread) CloseHandle(info_.hThread);
    if (info_.hProcess) CloseHandle(info_.hProcess);
  }

  uint32_t id() const { return info_.dwProcessId; }

  // Ends it and waits until it has ended.
  void End() {
    if (!info_.hProcess) return;
    TerminateProcess(info_.hProcess, 0);
    WaitForSingleObject(info_.hProcess, 10000);
  }

 private:
  PROCESS_INFORMATION info_{};
};

}  // namespace tamrivo::test
