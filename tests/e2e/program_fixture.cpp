#include "program_fixture.h"

#include <shellapi.h>

namespace tamrivo::e2e {

std::wstring ProgramOf(Build build) {
  return DriverDirectory() +
         (build == Build::Shipped ? L"\\tamrivo.exe" : L"\\with-ad-server\\tamrivo.exe");
}

std::wstring ProxySetting(unsigned short port) {
  return L"http_proxy=http://127.0.0.1:" + std::to_wstring(port);
}

void ProgramTest::SetUp() {
  ASSERT_TRUE(adServer_.listening()) << "port " << kAdServerPort << " is taken";
  // Wine starts the desktop with its taskbar when a process of the prefix first asks for it.
  GetDesktopWindow();
  ASSERT_TRUE(WaitUntil([] { return TrayIconCount() == 0; }, 10000))
      << "no empty notification area: " << TrayIconCount();
  // The shipped build is given the loopback server as its web proxy as well: whatever server
  // it asked for a page, the request would come here.
  std::vector<std::wstring> environment;
  if (build_ == Build::Shipped) environment.push_back(ProxySetting(kAdServerPort));
  ASSERT_TRUE(app_.Start(ProgramOf(build_), L"", environment));
  ASSERT_TRUE(
      WaitUntil([&] { return (window_ = FindProcessWindow(app_.id(), nullptr, kTitle)); }, 10000))
      << "no window titled Tamrivo v2.0";
}

// A program ended by force leaves its icon behind in the shell; take it away, so that one
// failure does not spill into the next test.
void ProgramTest::TearDown() {
  if (build_ == Build::Shipped) {
    EXPECT_EQ(adServer_.Connections(), 0)
        << "the build without an advertisement server made a request";
  }
  if (!window_ || !app_.Running()) return;
  app_.Terminate();
  NOTIFYICONDATAW icon = {};
  icon.cbSize = NOTIFYICONDATAW_V1_SIZE;
  icon.hWnd = window_;
  icon.uID = 100;
  Shell_NotifyIconW(NIM_DELETE, &icon);
}

void ProgramTest::ExpectClosedToTray(bool shownBefore) {
  std::optional<MessageBoxView> box = WaitForMessageBox(app_.id(), L"信息：");
  ASSERT_TRUE(box) << "no message box titled 信息：";
  EXPECT_EQ(box->text, L"程序将会缩小到托盘\r\n要退出请在托盘图标处右键选择");
  EXPECT_EQ(IsWindowVisible(window_) != FALSE, shownBefore) << "the window changed before OK";
  ASSERT_TRUE(PressOk(*box));
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(window_); })) << "still visible";
  EXPECT_TRUE(WaitUntil([] { return TrayIconCount() == 1; })) << TrayIconCount() << " tray icons";
  EXPECT_TRUE(app_.Running());
}

void ProgramTest::DoubleClickTrayIcon() {
  for (UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}) {
    SendTrayNotification(window_, message);
  }
}

HWND ProgramTest::OpenTrayMenu(POINT cursor) {
  MoveMouseTo(cursor);
  SendTrayNotification(window_, WM_RBUTTONDOWN);
  SendTrayNotification(window_, WM_RBUTTONUP);
  HWND menu = nullptr;
  if (!WaitUntil([&] { return (menu = FindPopUpMenu(app_.id())) != nullptr && InMenuLoop(menu); }))
    return nullptr;
  // Painted once more: the program has also handled what the menu's showing set going, a
  // late pointer position from the display included, before the test moves the pointer.
  return WaitForPaint(menu) ? menu : nullptr;
}

void ProgramTest::ChooseFromTrayMenu(WORD accessKey) {
  HWND menu = OpenTrayMenu();
  ASSERT_TRUE(menu) << "no pop-up menu";
  PressKey(accessKey);
  EXPECT_TRUE(WaitUntil([&] { return !FindPopUpMenu(app_.id()); })) << "the menu stayed open";
}

std::optional<DWORD> ProgramTest::Start(const std::wstring& arguments) {
  ChildProcess later;
  if (!later.Start(ProgramOf(Build::Shipped), arguments)) {
    ADD_FAILURE() << "the start with " << testing::PrintToString(arguments)
                  << " could not be created: error " << GetLastError();
    return std::nullopt;
  }
  const std::optional<DWORD> code = later.WaitForExit(20000);
  if (!code)
    ADD_FAILURE() << "the start with " << testing::PrintToString(arguments)
                  << " did not end in 20 s";
  return code;
}

HWND ProgramTest::WaitForWindow(const wchar_t* title, DWORD timeout) {
  HWND window = nullptr;
  WaitUntil([&] { return (window = FindProcessWindow(app_.id(), nullptr, title)) != nullptr; },
            timeout);
  return window;
}

HWND ProgramTest::WaitForAbout() { return WaitForWindow(kAboutTitle, 10000); }

HWND ProgramTest::OpenAboutFromTheTray() {
  ChooseFromTrayMenu('A');
  return WaitForAbout();
}

void ProgramTest::CloseAbout(HWND about) {
  PostMessageW(about, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(about); })) << "AboutWindow stayed open";
}

// Starts the shipped program with its standard output and error on one pipe, as PowerShell or a
// scheduler that keeps a task's output does, and reads the pipe to its end: what came, or
// nothing when the pipe was still open after the time.
std::optional<std::string> ReadThroughPipe(const std::wstring& arguments, DWORD timeout) {
  SECURITY_ATTRIBUTES inherited{.nLength = sizeof inherited, .bInheritHandle = TRUE};
  HANDLE read = nullptr, write = nullptr;
  if (!CreatePipe(&read, &write, &inherited, 0)) return std::nullopt;
  SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
  const std::wstring program = ProgramOf(Build::Shipped);
  std::wstring line = L"\"" + program + L"\" " + arguments;
  STARTUPINFOW startup{.cb = sizeof startup, .dwFlags = STARTF_USESTDHANDLES};
  startup.hStdOutput = startup.hStdError = write;
  PROCESS_INFORMATION info{};
  const bool started = CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0,
                                      nullptr, nullptr, &startup, &info);
  CloseHandle(write);
  std::optional<std::string> out;
  if (started) {
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    std::string bytes;
    const bool closed = WaitUntil(
        [&] {
          DWORD available = 0;
          if (!PeekNamedPipe(read, nullptr, 0, nullptr, &available, nullptr)) return true;
          std::string chunk(available, '\0');
          DWORD got = 0;
          if (available && ReadFile(read, chunk.data(), available, &got, nullptr)) {
            bytes.append(chunk, 0, got);
          }
          return false;
        },
        timeout);
    if (closed) out = bytes;
  }
  CloseHandle(read);
  return out;
}

}  // namespace tamrivo::e2e
