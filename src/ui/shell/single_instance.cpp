#include "ui/shell/single_instance.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <string_view>

#include "system/integrity.h"
#include "ui/base/handles.h"
#include "ui/base/memory_access.h"
#include "ui/base/window_class.h"
#include "ui/engine/window_instance.h"
#include "ui/engine/window_proc.h"
#include "ui/shell/process.h"

namespace tamrivo {
namespace {

// The session's namespace: one Tamrivo per logged-on user session, not per machine.
constexpr wchar_t kInstanceName[] = L"Local\\Tamrivo.SingleInstance.2";
// The property that marks a window that takes commands; its value is unused but not null.
constexpr wchar_t kTakesCommandsMark[] = L"Tamrivo.TakesCommands";
// The message-only window of a start that asks for a report.
constexpr wchar_t kReplyClassName[] = L"TamrivoReply";
constexpr UINT kReplyTimeoutMs = 2000;

// The data of a WM_COPYDATA, when both its description and its bytes can be read. Windows
// copies a sent WM_COPYDATA into this process; anything posted with it, or sent from within,
// can point anywhere.
const COPYDATASTRUCT* ReadableCopy(LPARAM lParam) {
  if (!Accessible(lParam, sizeof(COPYDATASTRUCT), kReadable)) return nullptr;
  const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
  if (copy->cbData == 0 ||
      !Accessible(reinterpret_cast<LPARAM>(copy->lpData), copy->cbData, kReadable)) {
    return nullptr;
  }
  return copy;
}

// The same, with the marker.
const COPYDATASTRUCT* CopiedData(LPARAM lParam, uint32_t marker) {
  const COPYDATASTRUCT* copy = ReadableCopy(lParam);
  return copy && copy->dwData == marker ? copy : nullptr;
}

bool IsClass(HWND window, std::wstring_view className) {
  wchar_t name[64] = {};
  return GetClassNameW(window, name, 64) && std::wstring_view(name) == className;
}

// ---- The receiving side

struct Receiver {
  const Form* form;
  CommandReceiver receiver;
};
std::vector<Receiver> g_receivers;
bool g_applying = false;  // a command is being applied: no other runs inside it

CommandReceiver ReceiverOf(const Form* form) {
  for (const Receiver& r : g_receivers) {
    if (r.form == form) return r.receiver;
  }
  return nullptr;
}

// The window that asked for a report: the asker's own reply window, nothing else.
HWND ReplyWindowOf(const HandedCommand& handed) {
  const auto window = reinterpret_cast<HWND>(static_cast<uintptr_t>(handed.replyWindow));
  DWORD process = 0;
  if (!window || !IsWindow(window) || !GetWindowThreadProcessId(window, &process) ||
      process != handed.asker || !IsClass(window, kReplyClassName)) {
    return nullptr;
  }
  return window;
}

bool SendReport(HWND reply, HWND from, const std::vector<ScheduleReport>& reports) {
  WireStatus status = ToWire(reports);
  COPYDATASTRUCT copy{.dwData = kStatusMarker, .cbData = sizeof status, .lpData = &status};
  DWORD_PTR answer = 0;
  return SendMessageTimeoutW(reply, WM_COPYDATA, reinterpret_cast<WPARAM>(from),
                             reinterpret_cast<LPARAM>(&copy), SMTO_ABORTIFHUNG | SMTO_BLOCK,
                             kReplyTimeoutMs, &answer) != 0;
}

CommandAnswer Apply(WindowInstance& window, CommandReceiver receiver, const HandedCommand& handed,
                    HWND reply) {
  if (window.loading || window.destroying || !GetPropW(window.hwnd, kTakesCommandsMark)) {
    return CommandAnswer::NotReady;
  }
  if (g_applying) return CommandAnswer::Busy;
  std::vector<ScheduleReport> reports;
  g_applying = true;
  const CommandAnswer answer = receiver(handed.command, reports);
  g_applying = false;
  if (reply && answer == CommandAnswer::Done && !SendReport(reply, window.hwnd, reports)) {
    return CommandAnswer::NotReady;
  }
  return answer;
}

bool CopyDataMessage(WindowInstance& window, UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
  if (message != WM_COPYDATA) return false;
  result = 0;  // ignored
  const CommandReceiver receiver = ReceiverOf(window.form);
  const COPYDATASTRUCT* copy = receiver ? CopiedData(lParam, kCommandMarker) : nullptr;
  if (!copy) return true;
  const std::optional<HandedCommand> handed = CommandFromWire(copy->lpData, copy->cbData);
  if (!handed) return true;
  // The start has given up on it and told its script so: it must change nothing.
  if (!ArrivedInTime(*handed, static_cast<int64_t>(GetTickCount64()))) {
    result = static_cast<LRESULT>(CommandAnswer::TooLate);
    return true;
  }
  HWND reply = nullptr;
  if (handed->command.kind == CommandKind::Status && !(reply = ReplyWindowOf(*handed))) {
    return true;  // a report with nowhere to go
  }
  result = static_cast<LRESULT>(Apply(window, receiver, *handed, reply));
  return true;
}

void WindowEnding(WindowInstance& window) { RemovePropW(window.hwnd, kTakesCommandsMark); }

// ---- The sending side

// The session's name, while this process owns it: it is the session's Tamrivo.
UniqueKernelHandle g_sessionName;

// Windows of the program's class that carry the mark, with their processes' integrity levels.
std::vector<CommandWindow> MarkedWindows() {
  std::vector<HWND> marked;
  EnumWindows(
      [](HWND hwnd, LPARAM data) -> BOOL {
        if (IsClass(hwnd, kWindowClassName) && GetPropW(hwnd, kTakesCommandsMark)) {
          reinterpret_cast<std::vector<HWND>*>(data)->push_back(hwnd);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&marked));
  std::vector<CommandWindow> found;
  for (HWND hwnd : marked) {
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    found.push_back({.id = reinterpret_cast<uintptr_t>(hwnd),
                     .integrity = process ? ProcessIntegrity(process) : std::nullopt});
  }
  return found;
}

class WindowLink final : public HandOverLink {
 public:
  explicit WindowLink(const Command& command) : command_(command) {
    if (command.kind == CommandKind::Status && RegisterWindowClassOnce({kReplyClassName, Reply})) {
      reply_.reset(CreateWindowExW(0, kReplyClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                   GetModuleHandleW(nullptr), nullptr));
      if (reply_) SetWindowLongPtrW(reply_.get(), 0, reinterpret_cast<LONG_PTR>(this));
    }
  }
  ~WindowLink() {
    if (reply_) SetWindowLongPtrW(reply_.get(), 0, 0);
  }

  std::vector<CommandWindow> Windows() override { return MarkedWindows(); }

  std::optional<uint32_t> OwnIntegrity() override {
    return ProcessIntegrity(GetCurrentProcessId());
  }

  // Owned, not merely there: a name that any program can open tells nothing, and the owner's
  // end (WAIT_ABANDONED) frees it for the next Tamrivo.
  bool OwnName() override {
    if (g_sessionName) return true;
    UniqueKernelHandle name(CreateMutexW(nullptr, FALSE, kInstanceName));
    if (!name) return false;  // the name is another kind of object, or not ours to open
    const DWORD waited = WaitForSingleObject(name.get(), 0);
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) return false;
    g_sessionName = std::move(name);
    return true;
  }

  bool StartedRuns() override {
    return started_ && WaitForSingleObject(started_.get(), 0) == WAIT_TIMEOUT;
  }

  SendResult Send(uint64_t id, int64_t deadline) override {
    const auto window = reinterpret_cast<HWND>(static_cast<uintptr_t>(id));
    if (command_.kind == CommandKind::Status && !reply_) return SendResult::NoAnswer;
    if (command_.kind == CommandKind::Show) {
      // The user started this program; the running one, which the start trusts, may come to
      // the front.
      DWORD process = 0;
      if (GetWindowThreadProcessId(window, &process)) AllowSetForegroundWindow(process);
    }
    WireCommand wire = ToWire({.command = command_,
                               .replyWindow = reinterpret_cast<uintptr_t>(reply_.get()),
                               .asker = GetCurrentProcessId(),
                               .deadline = deadline});
    COPYDATASTRUCT copy{.dwData = kCommandMarker, .cbData = sizeof wire, .lpData = &wire};
    const int64_t timeout = std::max<int64_t>(deadline + kAnswerGrace - Now(), 1);
    replies_.Await(id);
    DWORD_PTR answer = 0;
    SetLastError(ERROR_SUCCESS);
    // Not SMTO_BLOCK: the report of `status` comes to this thread while it waits.
    const bool answered = SendMessageTimeoutW(
        window, WM_COPYDATA, reinterpret_cast<WPARAM>(reply_.get()),
        reinterpret_cast<LPARAM>(&copy), SMTO_ABORTIFHUNG, static_cast<UINT>(timeout), &answer);
    const DWORD error = GetLastError();
    replies_.StopAwaiting();
    if (!answered) {
      if (error == ERROR_ACCESS_DENIED) return SendResult::Denied;
      if (!IsWindow(window)) return SendResult::Gone;
      return SendResult::NoAnswer;
    }
    switch (AnswerOf(answer).value_or(CommandAnswer{})) {
      case CommandAnswer::Done:
        if (command_.kind == CommandKind::Status && !replies_.Reports())
          return SendResult::NoAnswer;
        return SendResult::Done;
      case CommandAnswer::NothingToDo: return SendResult::NothingToDo;
      case CommandAnswer::NotReady: return SendResult::NotReady;
      case CommandAnswer::Busy: return SendResult::Busy;
      case CommandAnswer::MayNotWait: return SendResult::MayNotWait;
      case CommandAnswer::OnTamrivo: return SendResult::OnTamrivo;
      case CommandAnswer::TooLate: return SendResult::TooLate;
      case CommandAnswer::Failed: return SendResult::Failed;
    }
    return SendResult::NoAnswer;
  }

  // This program again, as the session's Tamrivo: no handle, no console, no standard stream of
  // this process goes with it, so that a script reading this start's output through a pipe sees
  // the pipe close when this start ends. It leaves the start's job where the job allows it: a
  // tool that ends its children's job when it ends would end the schedule with it.
  bool StartTamrivo() override {
    const std::wstring path = ProgramPath();
    if (path.empty()) return false;
    PROCESS_INFORMATION info{};
    auto start = [&](DWORD flags) {
      std::wstring line = L"\"" + path + L"\" " + kResidentSwitch;
      STARTUPINFOW startup{.cb = sizeof(STARTUPINFOW)};
      return CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, FALSE, flags, nullptr,
                            nullptr, &startup, &info) != 0;
    };
    // A job that allows no breakaway refuses the start (access denied): the Tamrivo then stays
    // in it. Any other refusal is tried once more the plain way too.
    if (!start(DETACHED_PROCESS | CREATE_BREAKAWAY_FROM_JOB) && !start(DETACHED_PROCESS)) {
      return false;
    }
    CloseHandle(info.hThread);
    started_.reset(info.hProcess);
    return true;
  }

  int64_t Now() override { return static_cast<int64_t>(GetTickCount64()); }
  void Pause(int64_t milliseconds) override { Sleep(static_cast<DWORD>(milliseconds)); }

  std::vector<ScheduleReport> Reports() const {
    return replies_.Reports().value_or(std::vector<ScheduleReport>{});
  }

 private:
  // The reports that come to this start's reply window: any program can send them.
  static LRESULT CALLBACK Reply(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* link = reinterpret_cast<WindowLink*>(GetWindowLongPtrW(hwnd, 0));
    if (message != WM_COPYDATA || !link) return DefWindowProcW(hwnd, message, wParam, lParam);
    const COPYDATASTRUCT* copy = ReadableCopy(lParam);
    if (!copy) return 0;
    return link->replies_.Take(static_cast<uint64_t>(wParam), copy->dwData, copy->lpData,
                               copy->cbData)
               ? 1
               : 0;
  }

  const Command command_;
  UniqueWindow reply_;
  ReplyReader replies_;
  UniqueKernelHandle started_;
};

}  // namespace

std::wstring ProcessCommandLine() {
  const wchar_t* line = GetCommandLineW();
  return line ? std::wstring(line) : std::wstring();
}

InstanceClaim ClaimSessionInstance() {
  WindowLink link(Command{});
  return ClaimInstance(link);
}

HandOverOutcome HandCommandOver(const Command& command, bool startsTamrivo) {
  WindowLink link(command);
  const HandOverResult result = HandOver(link, startsTamrivo);
  return {.result = result, .reports = link.Reports()};
}

void ReceiveCommands(const Form& form, CommandReceiver receiver) {
  if (g_receivers.empty()) {
    AddWindowListener({.message = CopyDataMessage, .destroying = WindowEnding});
  }
  bool known = false;
  for (Receiver& r : g_receivers) {
    if (r.form == &form) {
      r.receiver = receiver;
      known = true;
    }
  }
  if (!known) g_receivers.push_back({&form, receiver});
  if (WindowInstance* window = FindInstance(form); window && window->hwnd) {
    SetPropW(window->hwnd, kTakesCommandsMark, reinterpret_cast<HANDLE>(1));
  }
}

}  // namespace tamrivo
