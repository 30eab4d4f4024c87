// The lateness figure of scripts/bench: the real MainWindow on its own timers and message loop,
// with the power requests recorded instead of made. A countdown of SECONDS is started, and the
// time from its due moment (SECONDS + 2 after the press: when on-time ticks request the action)
// to the request is measured, RUNS times in a row. scripts/bench keeps both cores busy meanwhile.
// Prints one line per run, "lateness_ms 12.3", then "max_ms" and "min_ms" lines.
//
//     bench_lateness.exe [SECONDS [RUNS]]       default 20 and 3
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/forms/main_window.h"
#include "main_window_support.h"
#include "ui/engine/window.h"
#include "ui/shell/process.h"

int main(int argc, char** argv) {
  using namespace tamrivo;
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 20;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
  InitializeRuntime();
  test::InstallRecordingPowerCalls();
  if (!LoadWindow(MainWindow)) return 1;

  const std::string amount = std::to_string(seconds);
  std::vector<double> lateness;
  for (int run = 0; run < runs; ++run) {
    test::PowerRequests().clear();
    test::Type(CountEdit, amount.c_str());
    test::Select(UnitCombo, 2);  // 秒后
    const double pressed = test::MonotonicSeconds();
    test::Press();
    double requested = 0;
    const bool fired = test::PumpMessagesUntil(
        [&] {
          if (test::PowerRequests().empty()) return false;
          requested = test::MonotonicSeconds();
          return true;
        },
        seconds + 60.0);
    if (!fired) {
      std::fprintf(stderr, "no request within %d s\n", seconds + 60);
      return 1;
    }
    lateness.push_back((requested - pressed - (seconds + 2)) * 1000.0);
    std::printf("lateness_ms %.1f\n", lateness.back());
    std::fflush(stdout);
  }
  std::printf("max_ms %.1f\nmin_ms %.1f\n", *std::max_element(lateness.begin(), lateness.end()),
              *std::min_element(lateness.begin(), lateness.end()));
  RequestDestroy(MainWindow);
  test::PumpMessagesUntil([] { return !IsWindowLoaded(MainWindow); }, 5.0);
  return 0;
}
