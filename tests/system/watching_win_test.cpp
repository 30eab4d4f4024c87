// Whether someone is plainly watching: one row per answer of the shell and of the power
// settings (stand-ins; neither a presentation nor a program that keeps the display on can be
// made here), and the real calls under Wine.
#include "system/watching.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

#include "system/watching_calls.h"

namespace tamrivo {
namespace {

// What the stand-ins answer: a state, or a failure.
struct FakeWatching {
  std::optional<QUERY_USER_NOTIFICATION_STATE> shell;
  std::optional<EXECUTION_STATE> execution;
  int executionAsked = 0;  // times the execution state was asked for as it should be
};
FakeWatching* g_fake = nullptr;

// QUNS_APP, which the headers name only for Windows 8 and later: a Store app in front.
constexpr auto kStoreApp = static_cast<QUERY_USER_NOTIFICATION_STATE>(7);

HRESULT WINAPI FakeShQueryUserNotificationState(QUERY_USER_NOTIFICATION_STATE* state) {
  if (!g_fake->shell) return E_FAIL;
  *state = *g_fake->shell;
  return S_OK;
}

LONG WINAPI FakeCallNtPowerInformation(POWER_INFORMATION_LEVEL level, PVOID input,
                                       ULONG inputLength, PVOID output, ULONG outputLength) {
  if (level != SystemExecutionState || input || inputLength != 0 || !output ||
      outputLength != sizeof(EXECUTION_STATE)) {
    return static_cast<LONG>(0xC000000DL);  // STATUS_INVALID_PARAMETER
  }
  ++g_fake->executionAsked;
  if (!g_fake->execution) return static_cast<LONG>(0xC0000022L);  // STATUS_ACCESS_DENIED
  *static_cast<EXECUTION_STATE*>(output) = *g_fake->execution;
  return 0;
}

TEST(Watching, APresentationAFullScreenProgramOrADisplayKeptOnIsSomeoneWatching) {
  constexpr EXECUTION_STATE kPresent = ES_USER_PRESENT;
  // A video player: the display kept on, and the system (as Tamrivo's own schedules do).
  constexpr EXECUTION_STATE kVideo = ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED | ES_CONTINUOUS;
  constexpr EXECUTION_STATE kOnlySystem = ES_SYSTEM_REQUIRED | ES_CONTINUOUS;
  struct Row {
    const char* what;
    std::optional<QUERY_USER_NOTIFICATION_STATE> shell;
    std::optional<EXECUTION_STATE> execution;
    std::optional<bool> watching;
  };
  const Row rows[] = {
      {"an ordinary desktop", QUNS_ACCEPTS_NOTIFICATIONS, kPresent, false},
      {"a full-screen program", QUNS_BUSY, kPresent, true},
      {"a full-screen Direct3D game", QUNS_RUNNING_D3D_FULL_SCREEN, kPresent, true},
      {"presentation mode", QUNS_PRESENTATION_MODE, kPresent, true},
      {"quiet hours are no one watching", QUNS_QUIET_TIME, kPresent, false},
      {"a Store app in front", kStoreApp, kPresent, false},
      {"no one at the screen (locked, the screen saver)", QUNS_NOT_PRESENT, 0, false},
      {"a video in a window keeps the display on", QUNS_ACCEPTS_NOTIFICATIONS, kVideo, true},
      {"the system kept awake only, as Tamrivo's schedules do", QUNS_ACCEPTS_NOTIFICATIONS,
       kOnlySystem, false},
      {"the shell fails: the display decides", std::nullopt, kVideo, true},
      {"the shell fails, the display is not kept on", std::nullopt, kPresent, false},
      {"the power settings fail: the shell decides", QUNS_PRESENTATION_MODE, std::nullopt, true},
      {"the power settings fail, the shell sees nothing", QUNS_ACCEPTS_NOTIFICATIONS, std::nullopt,
       false},
      {"both fail: unknown", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    FakeWatching fake{.shell = row.shell, .execution = row.execution};
    g_fake = &fake;
    const ScopedWatchingCalls calls(
        {.shQueryUserNotificationState = FakeShQueryUserNotificationState,
         .callNtPowerInformation = FakeCallNtPowerInformation});
    EXPECT_EQ(SomeoneWatching(), row.watching);
    EXPECT_EQ(fake.executionAsked, 1) << "the execution state, asked once as it should be";
    g_fake = nullptr;
  }
}

// The real calls: under Wine the shell accepts notifications and no program keeps the display
// on, so no one is watching. powrprof is loaded at the first question, not before.
TEST(Watching, TheRealCallsUnderWineSeeNoOneWatching) {
  EXPECT_EQ(GetModuleHandleW(L"powrprof.dll"), nullptr) << "loaded before any question";
  QUERY_USER_NOTIFICATION_STATE shell{};
  const HRESULT shellResult = CurrentWatchingCalls().shQueryUserNotificationState(&shell);
  EXECUTION_STATE execution = 0;
  const LONG powerResult = CurrentWatchingCalls().callNtPowerInformation(
      SystemExecutionState, nullptr, 0, &execution, sizeof execution);
  std::printf("shell: 0x%08lx state %d; power: 0x%08lx execution state 0x%08lx\n", shellResult,
              static_cast<int>(shell), powerResult, execution);
  EXPECT_NE(GetModuleHandleW(L"powrprof.dll"), nullptr);
  EXPECT_EQ(SomeoneWatching(), std::optional(false));
}

}  // namespace
}  // namespace tamrivo
