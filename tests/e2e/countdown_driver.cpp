// Drives a log-off countdown in a running tamrivo.exe through its controls, as a user picks and
// types them, for the scripts that watch the program from Linux (the log-off ends every program
// of the prefix, this one too, so the watching is done from outside).
//
//   countdown_driver.exe start SECONDS
//       starts the countdown, checks that the last warning shows without taking the activation,
//       and prints the moment of the press as Unix seconds: "pressed 1700000000.123"
//   countdown_driver.exe check PRESSED SECONDS
//       waits until the remaining-time line shows the time left by the clock since PRESSED (one
//       second either way), with the warning showing the same number; prints both lines
//   countdown_driver.exe check-wait WAIT
//       after a stop across the due moment: waits until the warning is up again and the line
//       and the warning show the WAIT seconds of its fresh warning (one second either way)
//   countdown_driver.exe spin
//       keeps one processor busy until it is ended, for the tests of a trigger that waits for
//       the computer to be quiet
#include <windows.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/forms/main_window.h"
#include "app/forms/warning_window.h"
#include "app_driver.h"

using namespace tamrivo;
using namespace tamrivo::e2e;

namespace {

HWND MainWindowOfTheProgram() {
  HWND window = nullptr;
  // The window exists before its controls do; it is shown once they all exist. The program
  // starts in a fresh copy of the prefix, whose first start can take long on a busy machine.
  WaitUntil(
      [&] { return (window = FindWindowW(nullptr, L"Tamrivo v2.0")) && IsWindowVisible(window); },
      120000);
  return window;
}

HWND ShownWarning(DWORD timeout) {
  HWND warning = nullptr;
  WaitUntil(
      [&] { return (warning = FindWindowW(nullptr, L"Tamrivo 提醒")) && IsWindowVisible(warning); },
      timeout);
  return warning;
}

// For the Linux side's output: the C runtime's %ls stops at the first Chinese character.
std::string Utf8(const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string bytes(size > 0 ? static_cast<std::size_t>(size) : 1, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, bytes.data(), size, nullptr, nullptr);
  bytes.resize(bytes.size() - 1);
  return bytes;
}

int Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  return 1;
}

int Start(int seconds) {
  HWND window = MainWindowOfTheProgram();
  if (!window) return Fail("no Tamrivo window");
  PickItem(FindControl(window, ActionCombo), 2);  // 注销
  PickItem(FindControl(window, UnitCombo), 2);    // 秒后
  const std::wstring amount = std::to_wstring(seconds);
  SendMessageW(FindControl(window, CountEdit), WM_SETTEXT, 0,
               reinterpret_cast<LPARAM>(amount.c_str()));
  HWND start = FindControl(window, StartStopButton);
  if (TextOf(FindControl(window, ActionCombo)) != L"注销" ||
      TextOf(FindControl(window, UnitCombo)) != L"秒后" ||
      TextOf(FindControl(window, CountEdit)) != amount) {
    return Fail("the fields did not take the choices");
  }
  SetForegroundWindow(window);
  if (!WaitUntil([&] { return GetForegroundWindow() == window; }))
    return Fail("the window could not be activated");
  const double pressed = UnixSeconds();
  SendMessageW(start, BM_CLICK, 0, 0);
  if (TextOf(start) != L"停止定时器(&D)") return Fail("the countdown did not start");
  // Shorter than a minute: the warning is there from the press, and the user's window stays active.
  HWND warning = ShownWarning(10000);
  if (!warning) return Fail("no last warning");
  if (GetForegroundWindow() != window) return Fail("the warning took the activation");
  std::printf("pressed %.3f\n", pressed);
  std::printf("warning %s\n", Utf8(TextOf(FindControl(warning, WarningLine))).c_str());
  return 0;
}

int Check(double pressed, int seconds) {
  HWND window = MainWindowOfTheProgram();
  if (!window) return Fail("no Tamrivo window");
  HWND remaining = FindControl(window, RemainingEdit);
  std::wstring line, warningLine;
  double since = 0;
  // A tick on time at t seconds after the press shows seconds + 1 - floor(t); counting ticks
  // instead would lag behind by the stop's length.
  const bool byTheClock = WaitUntil(
      [&] {
        line = TextOf(remaining);
        HWND warning = ShownWarning(0);
        warningLine = warning ? TextOf(FindControl(warning, WarningLine)) : L"";
        since = UnixSeconds() - pressed;
        const int shown = RemainingSeconds(line);
        const int warned = WarningSeconds(warningLine);
        const int expected = seconds + 1 - static_cast<int>(std::floor(since));
        return std::abs(shown - expected) <= 1 && warned == shown;
      },
      5000);
  std::printf("%.1f s after the press: %s / %s\n", since, Utf8(line).c_str(),
              Utf8(warningLine).c_str());
  return byTheClock ? 0 : Fail("the line or the warning does not show the time left by the clock");
}

int CheckWait(int wait) {
  HWND window = MainWindowOfTheProgram();
  if (!window) return Fail("no Tamrivo window");
  HWND remaining = FindControl(window, RemainingEdit);
  std::wstring line, warningLine;
  // The last second shows 0, so a fresh wait of WAIT seconds shows WAIT - 1 at first.
  const bool waiting = WaitUntil(
      [&] {
        line = TextOf(remaining);
        HWND warning = ShownWarning(0);
        warningLine = warning ? TextOf(FindControl(warning, WarningLine)) : L"";
        const int shown = RemainingSeconds(line);
        return warning && WarningSeconds(warningLine) == shown && std::abs(shown - (wait - 1)) <= 1;
      },
      5000);
  std::printf("after the stop: %s / %s\n", Utf8(line).c_str(), Utf8(warningLine).c_str());
  return waiting ? 0 : Fail("the warning is not up again with the line, showing its fresh wait");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "start") == 0) return Start(std::atoi(argv[2]));
  if (argc == 4 && std::strcmp(argv[1], "check") == 0)
    return Check(std::atof(argv[2]), std::atoi(argv[3]));
  if (argc == 3 && std::strcmp(argv[1], "check-wait") == 0) return CheckWait(std::atoi(argv[2]));
  if (argc == 2 && std::strcmp(argv[1], "spin") == 0) {
    std::atomic<uint64_t> turns{0};
    for (;;) turns.fetch_add(1, std::memory_order_relaxed);
  }
  return Fail(
      "usage: countdown_driver start SECONDS | check PRESSED SECONDS | check-wait WAIT | spin");
}
