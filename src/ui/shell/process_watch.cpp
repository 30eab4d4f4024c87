#include "ui/shell/process_watch.h"

#include <windows.h>

#include <utility>
#include <vector>

#include "system/process_calls.h"
#include "ui/base/handles.h"
#include "ui/base/window_class.h"

namespace tamrivo {

// The watch: the processes, the system's waits on them, and what to call when all have ended.
// Each watch has its own number, so that an end posted for a watch that is not (or no longer)
// the current one changes nothing.
struct ProcessWatch::State {
  HeldProcesses processes;
  std::vector<HANDLE> waits;
  void (*allEnded)() = nullptr;
  void (*oneEnded)() = nullptr;
  bool ended = false;  // allEnded was called, and no process has been added since
  uint64_t number = 0;

  State() = default;
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  // Waits for a callback that is running; none comes after. The processes close after.
  ~State() {
    for (HANDLE wait : waits) UnregisterWaitEx(wait, INVALID_HANDLE_VALUE);
  }
};

namespace {

using Watch = ProcessWatch::State;

constexpr wchar_t kWatchClassName[] = L"TamrivoWatch";
constexpr UINT kProcessEndedMessage = WM_APP + 0x51;

struct WatchState {
  UniqueWindow window;
  std::unique_ptr<Watch> watch;
  uint64_t lastNumber = 0;
} g_watch;

int32_t StillRunning(const Watch& watch) {
  int32_t running = 0;
  for (std::size_t i = 0; i < watch.processes.size(); ++i) {
    if (WaitForSingleObject(watch.processes.handle(i), 0) == WAIT_TIMEOUT) ++running;
  }
  return running;
}

// On a thread of the system's pool: only a post, which never waits.
void CALLBACK ProcessEnded(void* number, BOOLEAN) {
  PostMessageW(g_watch.window.get(), kProcessEndedMessage, reinterpret_cast<WPARAM>(number), 0);
}

// Any program can post this message: it counts only for the current watch, and only the
// handles' own state decides whether everything has ended.
LRESULT CALLBACK WatchProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != kProcessEndedMessage) return DefWindowProcW(hwnd, message, wParam, lParam);
  Watch* watch = g_watch.watch.get();
  if (!watch || wParam != watch->number || watch->ended) return 0;
  if (StillRunning(*watch) > 0) {
    if (watch->oneEnded) watch->oneEnded();
    return 0;
  }
  watch->ended = true;
  if (watch->allEnded) watch->allEnded();
  return 0;
}

// Registers the system's waits on the watch's processes from `first` on.
bool RegisterWaits(Watch& watch, std::size_t first) {
  void* number = reinterpret_cast<void*>(static_cast<uintptr_t>(watch.number));
  for (std::size_t i = first; i < watch.processes.size(); ++i) {
    HANDLE wait = nullptr;
    if (!CurrentProcessCalls().registerWaitForSingleObject(
            &wait, watch.processes.handle(i), ProcessEnded, number, INFINITE, WT_EXECUTEONLYONCE)) {
      return false;
    }
    watch.waits.push_back(wait);
  }
  return true;
}

HWND WatchWindow() {
  if (!g_watch.window && RegisterWindowClassOnce({kWatchClassName, WatchProcedure})) {
    g_watch.window.reset(CreateWindowExW(0, kWatchClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                         nullptr, GetModuleHandleW(nullptr), nullptr));
  }
  return g_watch.window.get();
}

}  // namespace

ProcessWatch::ProcessWatch(std::unique_ptr<State> state) : state_(std::move(state)) {}
ProcessWatch::ProcessWatch(ProcessWatch&&) noexcept = default;
ProcessWatch& ProcessWatch::operator=(ProcessWatch&&) noexcept = default;
ProcessWatch::~ProcessWatch() = default;

std::optional<ProcessWatch> SetUpWatch(HeldProcesses processes, void (*allEnded)(),
                                       void (*oneEnded)()) {
  // The ends are posted to the window: without it no end could come.
  if (!WatchWindow()) return std::nullopt;
  auto watch = std::make_unique<Watch>();
  watch->processes = std::move(processes);
  watch->allEnded = allEnded;
  watch->oneEnded = oneEnded;
  watch->number = ++g_watch.lastNumber;
  // The waits registered so far end with the watch.
  if (!RegisterWaits(*watch, 0)) return std::nullopt;
  return ProcessWatch(std::move(watch));
}

void StartWatch(ProcessWatch watch) {
  StopWatchingProcesses();
  g_watch.watch = std::move(watch.state_);
  // An end that came before the watch started was not counted: look once through the loop.
  PostMessageW(g_watch.window.get(), kProcessEndedMessage, g_watch.watch->number, 0);
}

int32_t WatchedProcessesRunning() { return g_watch.watch ? StillRunning(*g_watch.watch) : 0; }

const HeldProcesses* WatchedProcesses() {
  return g_watch.watch ? &g_watch.watch->processes : nullptr;
}

bool WatchAlso(HeldProcesses processes) {
  Watch* watch = g_watch.watch.get();
  if (!watch) return false;
  const std::size_t first = watch->processes.size();
  watch->processes.Append(std::move(processes));
  if (!RegisterWaits(*watch, first)) {
    // The processes whose waits could not be made are not watched: waits stay one per process.
    while (watch->waits.size() > first) {
      UnregisterWaitEx(watch->waits.back(), INVALID_HANDLE_VALUE);
      watch->waits.pop_back();
    }
    watch->processes.Truncate(first);
    return false;
  }
  watch->ended = false;
  // One that has ended already counts through the loop, as at the start.
  PostMessageW(g_watch.window.get(), kProcessEndedMessage, watch->number, 0);
  return true;
}

void StopWatchingProcesses() { g_watch.watch.reset(); }

}  // namespace tamrivo
