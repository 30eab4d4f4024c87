// Starts a program and prints how many milliseconds passed until its first visible top-level
// window, and until that window and every visible window in it were first painted completely,
// for scripts/bench. The program is left running; the script measures it further and ends it.
//
//     bench_start.exe PROGRAM.exe        prints e.g. "312.4 371.0"; exit code 1 when no window
//                                        showed or it was not painted within 30 s
//
// "Painted completely" is the first moment at which no part of the window or of a visible
// window inside it waits to be painted (the system's update regions are empty). Showing a
// window makes its whole area wait, so that moment cannot come before the first paint ends.
#include <windows.h>

#include <cstdio>
#include <string>

#include "app_driver.h"

using tamrivo::e2e::Milliseconds;

namespace {

BOOL CALLBACK FindWaitingChild(HWND child, LPARAM waiting) {
  if (IsWindowVisible(child) && GetUpdateRect(child, nullptr, FALSE)) {
    *reinterpret_cast<bool*>(waiting) = true;
    return FALSE;
  }
  return TRUE;
}

bool PaintWaits(HWND window) {
  if (GetUpdateRect(window, nullptr, FALSE)) return true;
  bool waiting = false;
  EnumChildWindows(window, FindWaitingChild, reinterpret_cast<LPARAM>(&waiting));
  return waiting;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_start PROGRAM.exe\n");
    return 2;
  }
  std::wstring commandLine = L"\"" + std::wstring(argv[1]) + L"\"";
  STARTUPINFOW startup = {sizeof startup};
  PROCESS_INFORMATION process = {};
  LARGE_INTEGER started, shown, painted;
  QueryPerformanceCounter(&started);
  if (!CreateProcessW(argv[1], commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    std::fprintf(stderr, "bench_start: cannot start the program (%lu)\n", GetLastError());
    return 1;
  }
  // Polled every millisecond: the waiting costs a little CPU beside the starting program,
  // the same for every program measured.
  HWND window = nullptr;
  bool complete = false;
  const ULONGLONG deadline = GetTickCount64() + 30000;
  while (!complete && GetTickCount64() < deadline &&
         WaitForSingleObject(process.hProcess, 1) == WAIT_TIMEOUT) {
    if (!window) {
      window = tamrivo::e2e::FindProcessWindow(process.dwProcessId, nullptr, nullptr);
      if (!window) continue;
      QueryPerformanceCounter(&shown);
    }
    if (!PaintWaits(window)) {
      QueryPerformanceCounter(&painted);
      complete = true;
    }
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  if (!complete) {
    std::fprintf(stderr, window ? "bench_start: the window was not painted\n"
                                : "bench_start: no visible window\n");
    return 1;
  }
  std::printf("%.1f %.1f\n", Milliseconds(started, shown), Milliseconds(started, painted));
  return 0;
}
