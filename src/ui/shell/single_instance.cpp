#include "ui/shell/single_instance.h"

#include <windows.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "ui/base/memory_access.h"
#include "ui/base/text_encoding.h"
#include "ui/engine/window_instance.h"
#include "ui/engine/window_proc.h"

namespace tamrivo {
namespace {

// The session's namespace: one Tamrivo per logged-on user session, not per machine.
constexpr wchar_t kInstanceName[] = L"Local\\Tamrivo.SingleInstance.2";
constexpr UINT kAnswerTimeoutMs = 5000;
constexpr DWORD kStartingWindowWaitMs = 5000;

// The answers of a receiving window: 0 is what any window that ignores WM_COPYDATA answers.
constexpr LRESULT kAnsweredDone = 0x54000001;
constexpr LRESULT kAnsweredNothingToCancel = 0x54000002;

WireCommand ToWire(const Command& command) {
  return {.kind = static_cast<uint32_t>(command.kind),
          .action = command.action,
          .amount = command.amount,
          .unit = command.unit,
          .hour = command.hour,
          .minute = command.minute,
          .afternoon = command.afternoon ? 1 : 0};
}

// Every field as the command line's reader could have made it; nothing else.
std::optional<Command> FromWire(const WireCommand& wire) {
  if (wire.marker != kCommandMarker || wire.size != sizeof(WireCommand)) return std::nullopt;
  Command command;
  switch (wire.kind) {
    case static_cast<uint32_t>(CommandKind::Show): command.kind = CommandKind::Show; return command;
    case static_cast<uint32_t>(CommandKind::Cancel):
      command.kind = CommandKind::Cancel;
      return command;
    case static_cast<uint32_t>(CommandKind::Countdown): {
      const bool unitKnown = wire.unit == 1 || wire.unit == 60 || wire.unit == 3600;
      const double seconds = wire.amount * wire.unit;
      if (wire.action < 1 || wire.action > 5 || !unitKnown || !std::isfinite(wire.amount) ||
          !(seconds >= 1.0) || seconds > 2147483647.0 || (wire.amount < 1.0 && wire.unit != 1)) {
        return std::nullopt;
      }
      return Command{.kind = CommandKind::Countdown,
                     .action = wire.action,
                     .amount = wire.amount,
                     .unit = wire.unit};
    }
    case static_cast<uint32_t>(CommandKind::AtTime):
      if (wire.action < 1 || wire.action > 5 || wire.hour < 1 || wire.hour > 12 ||
          wire.minute < 0 || wire.minute > 59 || (wire.afternoon != 0 && wire.afternoon != 1)) {
        return std::nullopt;
      }
      return Command{.kind = CommandKind::AtTime,
                     .action = wire.action,
                     .hour = wire.hour,
                     .minute = wire.minute,
                     .afternoon = wire.afternoon == 1};
    default: return std::nullopt;  // help is answered by the starting program itself
  }
}

struct Receiver {
  const Form* form;
  CommandReceiver receiver;
};
std::vector<Receiver> g_receivers;

bool CopyDataMessage(WindowInstance& window, UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
  if (message != WM_COPYDATA) return false;
  result = 0;  // ignored
  CommandReceiver receiver = nullptr;
  for (const Receiver& r : g_receivers) {
    if (r.form == window.form) receiver = r.receiver;
  }
  if (!receiver) return true;
  // Windows copies a sent WM_COPYDATA into this process; anything posted with it, or sent from
  // within, can point anywhere.
  if (!Accessible(lParam, sizeof(COPYDATASTRUCT), kReadable)) return true;
  const COPYDATASTRUCT copy = *reinterpret_cast<const COPYDATASTRUCT*>(lParam);
  if (copy.dwData != kCommandMarker || copy.cbData != sizeof(WireCommand) ||
      !Accessible(reinterpret_cast<LPARAM>(copy.lpData), sizeof(WireCommand), kReadable)) {
    return true;
  }
  WireCommand wire;
  std::memcpy(&wire, copy.lpData, sizeof wire);
  const std::optional<Command> command = FromWire(wire);
  if (!command) return true;
  result = receiver(*command) == 0 ? kAnsweredDone : kAnsweredNothingToCancel;
  return true;
}

std::vector<HWND> CandidateWindows(const Form& form) {
  struct Search {
    std::wstring title;
    std::vector<HWND> found;
  } search{WideFromGbk(form.title), {}};
  EnumWindows(
      [](HWND hwnd, LPARAM data) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(data);
        wchar_t name[64] = {};
        if (GetClassNameW(hwnd, name, 64) && std::wstring_view(name) == kWindowClassName) {
          wchar_t title[64] = {};
          GetWindowTextW(hwnd, title, 64);
          if (s.title == title) s.found.push_back(hwnd);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace

std::wstring ProcessCommandLine() {
  const wchar_t* line = GetCommandLineW();
  std::wstring copy;
  for (; line && *line; ++line) copy += static_cast<wchar_t>(*line);
  return copy;
}

bool ClaimFirstInstance() {
  // Held, never closed: the object goes with the process.
  HANDLE object = CreateMutexW(nullptr, FALSE, kInstanceName);
  const bool exists =
      GetLastError() == ERROR_ALREADY_EXISTS || GetLastError() == ERROR_ACCESS_DENIED;
  return object && !exists;
}

HandOver HandCommandOver(const Command& command, const Form& form) {
  WireCommand wire = ToWire(command);
  COPYDATASTRUCT copy{.dwData = kCommandMarker, .cbData = sizeof wire, .lpData = &wire};
  const DWORD started = GetTickCount();
  for (;;) {
    bool timedOut = false;
    for (HWND window : CandidateWindows(form)) {
      DWORD process = 0;
      GetWindowThreadProcessId(window, &process);
      // The user started this program; the running one may come to the front for a bare start.
      AllowSetForegroundWindow(process);
      DWORD_PTR answer = 0;
      if (!SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy),
                               SMTO_ABORTIFHUNG | SMTO_BLOCK, kAnswerTimeoutMs, &answer)) {
        timedOut = true;
        continue;
      }
      if (static_cast<LRESULT>(answer) == kAnsweredDone) return HandOver::Done;
      if (static_cast<LRESULT>(answer) == kAnsweredNothingToCancel)
        return HandOver::NothingToCancel;
    }
    if (timedOut) return HandOver::NoAnswer;
    if (GetTickCount() - started >= kStartingWindowWaitMs) return HandOver::NoWindow;
    Sleep(100);
  }
}

void ReceiveCommands(const Form& form, CommandReceiver receiver) {
  for (Receiver& r : g_receivers) {
    if (r.form == &form) {
      r.receiver = receiver;
      return;
    }
  }
  g_receivers.push_back({&form, receiver});
  AddWindowListener({.message = CopyDataMessage, .destroying = nullptr});
}

}  // namespace tamrivo
