// Times the command line against the program, for scripts/bench: how long a first start with a
// schedule takes to end (it starts a Tamrivo of its own and hands the schedule over), and the
// round trip of `status` to a Tamrivo that runs. Each start's output goes to NUL, as a script
// that redirects it would have it. Every Tamrivo it made is ended before it returns.
//
//     bench_commands.exe TAMRIVO.exe RUNS      prints "first_start_ms M" and "status_ms M",
//                                              the medians of RUNS runs each
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app_driver.h"

namespace {

using tamrivo::e2e::Milliseconds;

// From CreateProcess to the start's end; a negative figure when it did not end in 30 s.
double TimedStart(const std::wstring& program, const std::wstring& arguments) {
  SECURITY_ATTRIBUTES inherited{.nLength = sizeof inherited, .bInheritHandle = TRUE};
  HANDLE nul = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                           OPEN_EXISTING, 0, nullptr);
  std::wstring line = L"\"" + program + L"\" " + arguments;
  STARTUPINFOW startup{.cb = sizeof startup, .dwFlags = STARTF_USESTDHANDLES};
  startup.hStdOutput = startup.hStdError = nul;
  PROCESS_INFORMATION process{};
  LARGE_INTEGER started, ended;
  QueryPerformanceCounter(&started);
  const bool ran = CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                  nullptr, &startup, &process);
  CloseHandle(nul);
  if (!ran) return -1;
  const bool ended_in_time = WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0;
  QueryPerformanceCounter(&ended);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return ended_in_time ? Milliseconds(started, ended) : -1;
}

void EndEveryTamrivo() {
  while (HWND window = FindWindowW(L"TamrivoWindow", L"Tamrivo v2.0")) {
    DWORD id = 0;
    GetWindowThreadProcessId(window, &id);
    HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id);
    if (!process) return;
    TerminateProcess(process, 0);
    WaitForSingleObject(process, 5000);
    CloseHandle(process);
    tamrivo::e2e::WaitUntil([&] { return !IsWindow(window); }, 5000);
  }
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3 || _wtoi(argv[2]) < 1) {
    std::fprintf(stderr, "usage: bench_commands TAMRIVO.exe RUNS\n");
    return 2;
  }
  const std::wstring program = argv[1];
  const int runs = _wtoi(argv[2]);
  std::vector<double> firstStarts, statuses;
  EndEveryTamrivo();
  for (int i = 0; i < runs; ++i) {
    const double first = TimedStart(program, L"shutdown in 2h");
    // The round trips of status to the Tamrivo that the first start made.
    for (int j = 0; j < 3 && first >= 0; ++j) statuses.push_back(TimedStart(program, L"status"));
    EndEveryTamrivo();
    firstStarts.push_back(first);
  }
  if (std::any_of(firstStarts.begin(), firstStarts.end(), [](double v) { return v < 0; }) ||
      std::any_of(statuses.begin(), statuses.end(), [](double v) { return v < 0; })) {
    std::fprintf(stderr, "bench_commands: a start did not end\n");
    return 1;
  }
  std::printf("first_start_ms %.1f\nstatus_ms %.1f\n", Median(firstStarts), Median(statuses));
  return 0;
}
