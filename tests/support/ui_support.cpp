/*
 * Drives the test thread's message queue and the engine's windows for UI tests. HandleNextMessage
 * is the single step behind PumpUntil, PumpUntilIdle and PumpFor. It dispatches through
 * DispatchLoopMessage and counts WM_QUIT instead of ending the pump. The input helpers send real
 * keyboard and mouse input, then pump until the thread has taken it. FatalErrorCatcher swaps in a
 * fatal-error platform that records the box text and throws FatalExit, and it restores the
 * previous platform on destruction.
 */
#include "ui_support.h"

#include "services/fatal.h"
#include "ui/engine/controls.h"
#include "ui/engine/message_loop.h"
#include "ui/engine/window.h"
#include "ui/engine/window_instance.h"

namespace tamrivo::test {
namespace {

// Quit messages are counted rather than acted on, so a quit posted by the code under test does not
// stop the pumping.
int g_quitMessages = 0;
std::vector<std::string> g_eventLog;
std::string g_fatalText;
FatalErrorPlatform g_previousFatalPlatform{};

void RecordFatalBox(const char* text, const char*) { g_fatalText = text ? text : ""; }
// Throws with the text RecordFatalBox stored last, which is empty if no box came before the exit.
[[noreturn]] void ThrowFatalExit(int exitCode) { throw FatalExit{g_fatalText, exitCode}; }

INPUT KeyInput(WORD key, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return input;
}

// Takes the next message off the queue and handles it; false when there was none.
bool HandleNextMessage() {
  MSG message;
  if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) return false;
  if (message.message == WM_QUIT) {
    ++g_quitMessages;
  } else {
    DispatchLoopMessage(message);
  }
  return true;
}

}  // namespace

bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    // The condition is checked before any message is handled, so a condition that is already true
    // returns at once.
    if (done()) return true;
    if (static_cast<int>(GetTickCount() - start) > timeoutMs) return false;
    // With the queue empty, waits up to 10 ms for new messages or input instead of spinning.
    if (!HandleNextMessage()) MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

bool PumpUntilIdle(int timeoutMs) {
  const DWORD start = GetTickCount();
  // Handles messages until the queue is empty. The result is false only if messages keep arriving
  // past the timeout.
  while (HandleNextMessage()) {
    if (static_cast<int>(GetTickCount() - start) > timeoutMs) return false;
  }
  return true;
}

void PumpFor(int milliseconds) {
  // The condition is never true, so this always pumps for the whole time.
  PumpUntil([] { return false; }, milliseconds);
}

int QuitMessagesSeen() { return g_quitMessages; }

HWND NativeWindow(const Form& form) {
  WindowInstance* instance = FindInstance(form);
  return instance ? instance->hwnd : nullptr;
}

HWND ControlWindow(const Form& form, int32_t control) {
  WindowInstance* instance = FindInstance(form);
  // at() throws std::out_of_range for an index past the form's controls. A form without an
  // instance gives null.
  return instance ? instance->controls.at(static_cast<std::size_t>(control)).hwnd : nullptr;
}

void Activate(const Form& form) {
  HWND hwnd = NativeWindow(form);
  SetForegroundWindow(hwnd);
  // Waits up to 2 s for the window to be foreground and active. The result is not checked, and the
  // queue is drained either way.
  PumpUntil([&] { return GetForegroundWindow() == hwnd && GetActiveWindow() == hwnd; }, 2000);
  PumpUntilIdle();
}

void Unload(const Form& form) {
  if (!IsWindowLoaded(form)) return;
  DestroyWindow(NativeWindow(form));
  PumpUntil([&] { return !IsWindowLoaded(form); });
}

void PressKeys(std::initializer_list<WORD> keys) {
  std::vector<INPUT> inputs;
  for (WORD key : keys) inputs.push_back(KeyInput(key, false));
  // Keys go down in the given order and come up in reverse. So {VK_CONTROL, 'C'} is Ctrl down, C
  // down, C up, Ctrl up, and the first key is released last.
  for (auto key = std::rbegin(keys); key != std::rend(keys); ++key)
    inputs.push_back(KeyInput(*key, true));
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  // Until the last key-up has reached the thread's key state.
  const WORD last = *keys.begin();
  PumpUntil([&] { return GetKeyState(last) >= 0 && GetQueueStatus(QS_INPUT) == 0; }, 1000);
  PumpUntilIdle();
}

void ClickAt(HWND window, int x, int y) {
  POINT point{x, y};
  ClientToScreen(window, &point);
  // Move, press and release in one batch of real input, all at the same place, so the click
  // cannot land where the pointer was before.
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  INPUT inputs[3]{};
  const DWORD flags[] = {MOUSEEVENTF_MOVE, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP};
  for (int i = 0; i < 3; ++i) {
    inputs[i].type = INPUT_MOUSE;
    inputs[i].mi.dx = (point.x * 65536 + width - 1) / width;
    inputs[i].mi.dy = (point.y * 65536 + height - 1) / height;
    // Every input carries the move and absolute flags with the same coordinates, so the press and
    // the release both happen at the target point.
    inputs[i].mi.dwFlags = flags[i] | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  }
  SendInput(3, inputs, sizeof(INPUT));
  // Waits until no input is queued and the left button reads as up.
  PumpUntil([] { return GetQueueStatus(QS_INPUT) == 0 && GetKeyState(VK_LBUTTON) >= 0; }, 1000);
  // Far enough apart that two clicks never make a double click.
  PumpFor(static_cast<int>(GetDoubleClickTime()) + 20);
}

int32_t FocusedControl(const Form& form) {
  WindowInstance* instance = FindInstance(form);
  // Returns -1 when the form has no window instance.
  return instance ? instance->ControlIndexOf(GetFocus()) : -1;
}

std::string Bytes(const OwnedText& text) { return std::string(text.view()); }

std::wstring WideText(HWND window) { return NativeText(window); }

std::vector<std::string>& EventLog() { return g_eventLog; }

FatalErrorCatcher::FatalErrorCatcher() {
  g_fatalText.clear();
  // The previous platform is kept for the destructor. Clearing g_fatalText stops an earlier
  // catcher's text from showing up in this one's FatalExit.
  g_previousFatalPlatform = SetFatalErrorPlatform({RecordFatalBox, ThrowFatalExit});
}

FatalErrorCatcher::~FatalErrorCatcher() { SetFatalErrorPlatform(g_previousFatalPlatform); }

std::string FatalText(const std::string& message) {
  // Builds the text the fatal box is expected to show for a message, with \r\n line breaks.
  return "运行时出错!\r\n\r\n错误信息：" + message + "\r\n";
}

}  // namespace tamrivo::test
