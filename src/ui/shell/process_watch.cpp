#include "ui/shell/process_watch.h"

#include <windows.h>

#include <memory>
#include <utility>

#include "ui/base/handles.h"
#include "ui/base/window_class.h"

namespace tamrivo {
namespace {

constexpr wchar_t kWatchClassName[] = L"TamrivoWatch";
constexpr UINT kProcessEndedMessage = WM_APP + 0x51;

// One watched process: its handle, and the system's wait on it.
struct Waited {
  UniqueKernelHandle process;
  HANDLE wait = nullptr;
};

// The watch: the processes and the window their ends are posted to. Each watch has its own
// number, so that an end posted for a watch that has since been replaced changes nothing.
struct Watch {
  std::vector<std::unique_ptr<Waited>> waited;
  void (*allEnded)() = nullptr;
  uint64_t number = 0;
};

struct WatchState {
  UniqueWindow window;
  std::unique_ptr<Watch> watch;
  uint64_t lastNumber = 0;
} g_watch;

int32_t StillRunning(const Watch& watch) {
  int32_t running = 0;
  for (const auto& waited : watch.waited) {
    if (WaitForSingleObject(waited->process.get(), 0) == WAIT_TIMEOUT) ++running;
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
  if (!watch || wParam != watch->number || StillRunning(*watch) > 0) return 0;
  void (*allEnded)() = std::exchange(watch->allEnded, nullptr);
  if (allEnded) allEnded();
  return 0;
}

HWND WatchWindow() {
  if (!g_watch.window && RegisterWindowClassOnce({kWatchClassName, WatchProcedure})) {
    g_watch.window.reset(CreateWindowExW(0, kWatchClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                         nullptr, GetModuleHandleW(nullptr), nullptr));
  }
  return g_watch.window.get();
}

void EndWatch(std::unique_ptr<Watch> watch) {
  if (!watch) return;
  // Waits for a callback that is running; none comes after.
  for (const auto& waited : watch->waited) {
    if (waited->wait) UnregisterWaitEx(waited->wait, INVALID_HANDLE_VALUE);
  }
}

}  // namespace

bool WatchProcesses(const std::vector<uint32_t>& ids, void (*allEnded)()) {
  StopWatchingProcesses();
  HWND window = WatchWindow();
  if (!window) return false;
  auto watch = std::make_unique<Watch>();
  watch->allEnded = allEnded;
  watch->number = ++g_watch.lastNumber;
  void* number = reinterpret_cast<void*>(static_cast<uintptr_t>(watch->number));
  for (uint32_t id : ids) {
    auto waited = std::make_unique<Waited>();
    waited->process.reset(OpenProcess(SYNCHRONIZE, FALSE, id));
    if (!waited->process) continue;  // it has ended
    if (!RegisterWaitForSingleObject(&waited->wait, waited->process.get(), ProcessEnded, number,
                                     INFINITE, WT_EXECUTEONLYONCE)) {
      EndWatch(std::move(watch));
      return false;
    }
    watch->waited.push_back(std::move(waited));
  }
  g_watch.watch = std::move(watch);
  // When nothing runs any more the end still comes through the loop, never inside this call.
  if (g_watch.watch->waited.empty())
    PostMessageW(window, kProcessEndedMessage, g_watch.lastNumber, 0);
  return true;
}

int32_t WatchedProcessesRunning() { return g_watch.watch ? StillRunning(*g_watch.watch) : 0; }

void StopWatchingProcesses() { EndWatch(std::move(g_watch.watch)); }

}  // namespace tamrivo
