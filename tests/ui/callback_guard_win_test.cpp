// An exception thrown inside a function that the system or a COM client calls never unwinds
// through the caller: it ends the program through its fatal path, the box and exit code -1.
// Each case runs in a child process with the program's own runtime and a user who answers the
// box; the child ends with -1 only through the fatal path after that box. Without the guard it
// would end through std::terminate (noexcept) or come back to the test (an unwind).
#include <windows.h>

#include <gtest/gtest.h>

#include <new>

#include "message_box_closer.h"
#include "services/web_view_settings.h"
#include "ui/engine/window.h"
#include "ui/shell/process.h"
#include "ui/web_view/browser_site.h"
#include "ui_support.h"

namespace tamrivo {
namespace {

constexpr uint32_t kWrongBox = 8;
constexpr uint32_t kCameBack = 9;

test::MessageBoxCloser* g_user = nullptr;

// The real exit, once the box the user answered is known to be the fatal one.
void ExitAfterTheFatalBox(uint32_t code) {
  const bool fatalBox =
      g_user && g_user->WaitFor(1) && g_user->seen()[0].text == L"运行时出错!\r\n\r\n";
  ExitProcess(fatalBox ? code : kWrongBox);
}

void RunToFatalPath(void (*call)()) {
  test::MessageBoxCloser user(L"错误");
  g_user = &user;
  InitializeRuntime();
  SetProcessExit({ExitAfterTheFatalBox});
  call();
  ExitProcess(kCameBack);
}

// Handlers that fail as one that runs out of memory would.
bool ThrowOnCloseRequest() { throw std::bad_alloc(); }
bool ThrowOnEvent(WebViewEvent, const WebViewEventArgs&) { throw std::bad_alloc(); }
void ThrowOnCommand(DWORD, DWORD, const VARIANT*) { throw std::bad_alloc(); }

WebViewHandlers AllThrowing() {
  WebViewHandlers handlers;
  for (auto& handler : handlers.bound) handler = ThrowOnEvent;
  return handlers;
}
const WebViewHandlers kThrowing = AllThrowing();

// Nothing listens there: the browser asks its container before it connects.
constexpr auto kWithAddress =
    StoredWebViewSettings(2, false, false, "http://127.0.0.1:9", "/guarded.htm");
constexpr auto kWithoutAddress = StoredWebViewSettings(2, false, false, "", "");

// clang-format off
const ControlRecord kNavigatingView[] = {
    {.name = "View", .formName = "超文本浏览框1", .kind = ControlKind::WebView, .parent = kNoParent, .left = 10,
     .top = 10, .width = 200, .height = 120, .settings = {.webView = kWithAddress.span(), .webViewHandlers = &kThrowing}},
};
const ControlRecord kQuietView[] = {
    {.name = "View", .formName = "超文本浏览框1", .kind = ControlKind::WebView, .parent = kNoParent, .left = 10,
     .top = 10, .width = 200, .height = 120, .settings = {.webView = kWithoutAddress.span()}},
};
// clang-format on

constexpr Form Window(const char* name, WindowEvents events,
                      std::span<const ControlRecord> controls) {
  return {.name = name,
          .title = "窗口",
          .left = 100,
          .top = 100,
          .width = 260,
          .height = 200,
          .placement = Placement::Stored,
          .visible = true,
          .inTaskbar = true,
          .events = events,
          .controls = controls};
}
constexpr Form kRefusingToClose =
    Window("RefusingToClose", {.closeRequest = ThrowOnCloseRequest}, {});
const Form kNavigating = Window("Navigating", {}, kNavigatingView);
const Form kQuiet = Window("Quiet", {}, kQuietView);

// Gives the browser time to call; the fatal path ends the process long before.
void WaitForTheBrowser() { test::PumpFor(20000); }

const struct {
  const char* what;
  void (*run)();
} kCallbacks[] = {
    {"the window procedure, sent WM_CLOSE by user32",
     [] {
       if (LoadWindow(kRefusingToClose))
         SendMessageW(test::NativeWindow(kRefusingToClose), WM_CLOSE, 0, 0);
     }},
    {"the browser site's Invoke, called by the browser before it navigates",
     [] {
       if (LoadWindow(kNavigating)) WaitForTheBrowser();
     }},
    {"the browser site's Exec, called by the browser as the view sets its text size",
     [] {
       SetContainerCommandObserver(ThrowOnCommand);
       if (LoadWindow(kQuiet)) WaitForTheBrowser();
     }},
};

TEST(CallbackGuardDeathTest, AnExceptionInACallbackTakesTheFatalPath) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const auto& callback : kCallbacks) {
    EXPECT_EXIT(RunToFatalPath(callback.run), testing::ExitedWithCode(-1), "") << callback.what;
  }
}

}  // namespace
}  // namespace tamrivo
