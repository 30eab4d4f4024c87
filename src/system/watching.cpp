#include "system/watching.h"

#include <utility>

#include "system/system_library.h"
#include "system/watching_calls.h"

namespace tamrivo {
namespace {

// Each looked up at its first call: the program imports no powrprof, and shell32 only for
// what the window layer uses.
HRESULT WINAPI LoadedShQueryUserNotificationState(QUERY_USER_NOTIFICATION_STATE* state) {
  static const auto function = SystemFunction<decltype(&::SHQueryUserNotificationState)>(
      L"shell32.dll", "SHQueryUserNotificationState");
  return function ? function(state) : E_NOTIMPL;
}

LONG WINAPI LoadedCallNtPowerInformation(POWER_INFORMATION_LEVEL level, PVOID input,
                                         ULONG inputLength, PVOID output, ULONG outputLength) {
  static const auto function = SystemFunction<decltype(&::CallNtPowerInformation)>(
      L"powrprof.dll", "CallNtPowerInformation");
  // STATUS_NOT_IMPLEMENTED; ntstatus.h would clash with the definitions of windows.h.
  return function ? function(level, input, inputLength, output, outputLength)
                  : static_cast<LONG>(0xC0000002L);
}

WatchingCalls g_watchingCalls = RealWatchingCalls();

// What the shell says, when it answers.
std::optional<bool> ShellSaysWatching() {
  QUERY_USER_NOTIFICATION_STATE state{};
  if (FAILED(g_watchingCalls.shQueryUserNotificationState(&state))) return std::nullopt;
  return state == QUNS_BUSY || state == QUNS_RUNNING_D3D_FULL_SCREEN ||
         state == QUNS_PRESENTATION_MODE;
}

// Whether a program keeps the display on, when the power settings answer.
std::optional<bool> DisplayRequired() {
  EXECUTION_STATE state = 0;
  if (g_watchingCalls.callNtPowerInformation(SystemExecutionState, nullptr, 0, &state,
                                             sizeof state) != 0) {
    return std::nullopt;
  }
  return (state & ES_DISPLAY_REQUIRED) != 0;
}

}  // namespace

WatchingCalls RealWatchingCalls() {
  return WatchingCalls{
      .shQueryUserNotificationState = LoadedShQueryUserNotificationState,
      .callNtPowerInformation = LoadedCallNtPowerInformation,
  };
}

const WatchingCalls& CurrentWatchingCalls() { return g_watchingCalls; }

WatchingCalls SetWatchingCalls(const WatchingCalls& calls) {
  return std::exchange(g_watchingCalls, calls);
}

std::optional<bool> SomeoneWatching() {
  const std::optional<bool> shell = ShellSaysWatching();
  const std::optional<bool> display = DisplayRequired();
  if (!shell && !display) return std::nullopt;
  return shell.value_or(false) || display.value_or(false);
}

}  // namespace tamrivo
