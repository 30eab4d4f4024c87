// Shows MainWindow, or AboutWindow with --about, from its form with the handlers it has, and
// runs the message loop until the window is closed. With --warning it starts a countdown of 40
// seconds on MainWindow, whose last warning then shows, and reports the warning's place; the
// power calls are refused there, so no action can come. Prints the window's place and size in
// screen pixels once it is shown, so a script can find it. With --close-after MS it closes
// itself after MS milliseconds. With --ask-close-after MS it asks the window to close after MS
// milliseconds, as the close box does, and prints the place of the message box that the
// request shows ("box LEFT TOP WIDTH HEIGHT"); the box is answered when the window closes
// itself.
#include <windows.h>
#include <ole2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "app/forms/about_window.h"
#include "app/forms/main_window.h"
#include "app/forms/warning_window.h"
#include "system/power_calls.h"
#include "ui/engine/message_loop.h"
#include "ui/engine/service_window.h"
#include "ui/engine/window.h"
#include "ui/engine/window_instance.h"
#include "ui/shell/process.h"

namespace {

const tamrivo::Form* g_shown = &tamrivo::MainWindow;
const tamrivo::Form* g_reported = &tamrivo::MainWindow;  // whose place is printed
HWND g_shownWindow = nullptr;
bool g_boxReported = false;

BOOL CALLBACK FindMessageBox(HWND window, LPARAM found) {
  wchar_t className[16]{};
  GetClassNameW(window, className, 16);
  if (std::wcscmp(className, L"#32770") != 0 || !IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

HWND OpenMessageBox() {
  HWND box = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindMessageBox, reinterpret_cast<LPARAM>(&box));
  return box;
}

void CALLBACK ReportMessageBox(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND box = OpenMessageBox();
  if (!box || g_boxReported) return;
  g_boxReported = true;
  KillTimer(nullptr, timer);
  RECT place{};
  GetWindowRect(box, &place);
  std::printf("box %ld %ld %ld %ld\n", place.left, place.top, place.right - place.left,
              place.bottom - place.top);
  std::fflush(stdout);
}

void CALLBACK AskToClose(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  SetTimer(nullptr, 0, 100, ReportMessageBox);
  PostMessageW(g_shownWindow, WM_CLOSE, 0, 0);
}

void CALLBACK CloseShownWindow(HWND, UINT, UINT_PTR, DWORD) {
  if (HWND box = OpenMessageBox()) PostMessageW(box, WM_COMMAND, IDOK, 0);
  if (tamrivo::IsWindowLoaded(*g_shown)) tamrivo::RequestDestroy(*g_shown);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tamrivo;
  long closeAfter = 0;
  long askCloseAfter = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--about") == 0) g_shown = g_reported = &AboutWindow;
    if (std::strcmp(argv[i], "--warning") == 0) g_reported = &WarningWindow;
    if (std::strcmp(argv[i], "--close-after") == 0 && i + 1 < argc)
      closeAfter = std::strtol(argv[i + 1], nullptr, 10);
    if (std::strcmp(argv[i], "--ask-close-after") == 0 && i + 1 < argc) {
      askCloseAfter = std::strtol(argv[i + 1], nullptr, 10);
    }
  }
  OleInitialize(nullptr);  // for the web views, as the program's start-up does
  AssembleWindowLayer();
  // AboutWindow is loaded without the modal flag: there is no other window to hold.
  if (!LoadWindow(*g_shown)) {
    std::fprintf(stderr, "%s could not be loaded\n", g_shown->name);
    return 1;
  }
  if (g_reported == &WarningWindow) {
    PowerCalls refused = RealPowerCalls();
    refused.exitWindowsEx = [](UINT, DWORD) -> BOOL { return FALSE; };
    refused.setSystemPowerState = [](BOOL, BOOL) -> BOOL { return FALSE; };
    SetPowerCalls(refused);
    SetControlProperty(MainWindow, UnitCombo, kSelection, 2);  // 秒后
    SetControlProperty(MainWindow, CountEdit, kText, "40");
    RaiseEvent(MainWindow, StartStopButton, kClicked);
    if (!IsWindowLoaded(WarningWindow)) {
      std::fprintf(stderr, "no warning\n");
      return 1;
    }
  }
  // In pixels of the screen: the window's place properties are the form's 96-dpi numbers.
  RECT place{};
  GetWindowRect(FindInstance(*g_reported)->hwnd, &place);
  std::printf("window %ld %ld %ld %ld\n", place.left, place.top, place.right - place.left,
              place.bottom - place.top);
  std::fflush(stdout);
  g_shownWindow = FindInstance(*g_shown)->hwnd;
  if (askCloseAfter > 0) SetTimer(nullptr, 0, static_cast<UINT>(askCloseAfter), AskToClose);
  if (closeAfter > 0) SetTimer(nullptr, 0, static_cast<UINT>(closeAfter), CloseShownWindow);
  RunMessageLoop();
  DestroyServiceWindow();
  OleUninitialize();
  return 0;
}
