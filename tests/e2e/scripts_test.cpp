// The finished program as scripts and Task Scheduler use it: batch files under Wine's own
// cmd.exe, which waits for every program a batch starts, and starts that race each other. Here
// no Tamrivo runs before a test; the one a start makes is found by its window and ended by
// force when the test is over.
#include <regex>
#include <set>
#include <string>
#include <thread>

#include "program_fixture.h"
#include "services/command_wire.h"
#include "system/processes.h"

namespace tamrivo::e2e {
namespace {

constexpr wchar_t kMainWindowClass[] = L"TamrivoWindow";

// The MainWindows of the session, whichever process shows them.
std::vector<HWND> TamrivoWindows() {
  std::vector<HWND> found;
  for (HWND window = FindWindowExW(nullptr, nullptr, kMainWindowClass, kTitle); window;
       window = FindWindowExW(nullptr, window, kMainWindowClass, kTitle)) {
    found.push_back(window);
  }
  return found;
}

HWND TamrivoWindow() {
  const std::vector<HWND> windows = TamrivoWindows();
  return windows.size() == 1 ? windows[0] : nullptr;
}

// Ends the processes by force, each before the next.
void EndProcesses(const std::set<DWORD>& ids) {
  for (DWORD id : ids) {
    if (HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id)) {
      TerminateProcess(process, 99);
      WaitForSingleObject(process, 5000);
      CloseHandle(process);
    }
  }
}

// Ends every process that shows a MainWindow, as a user's Exit would not wait for.
void EndEveryTamrivo() {
  std::set<DWORD> processes;
  for (HWND window : TamrivoWindows()) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    processes.insert(process);
  }
  EndProcesses(processes);
  WaitUntil([] { return TamrivoWindows().empty(); }, 10000);
}

std::wstring ShippedProgram() { return ProgramOf(Build::Shipped); }

void WriteBytes(const std::wstring& path, const std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
}

std::string ReadBytes(const std::wstring& path) {
  HANDLE file =
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "";
  std::string bytes;
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
    bytes.append(buffer, read);
  CloseHandle(file);
  return bytes;
}

// Runs a batch file of these lines, beside the shipped program, under Wine's cmd.exe; what the
// batch wrote to `out.txt`, or nothing when it did not end within the time.
std::optional<std::string> RunBatch(const std::string& lines, DWORD timeout = 30000) {
  const std::wstring directory = DriverDirectory();
  const std::wstring batch = directory + L"\\script_test.bat", out = directory + L"\\out.txt";
  DeleteFileW(out.c_str());
  WriteBytes(batch, "@echo off\r\n" + lines);
  wchar_t system[MAX_PATH] = {};
  GetSystemDirectoryW(system, MAX_PATH);
  ChildProcess cmd;
  if (!cmd.Start(std::wstring(system) + L"\\cmd.exe", L"/c \"" + batch + L"\""))
    return std::nullopt;
  if (!cmd.WaitForExit(timeout)) return std::nullopt;
  return ReadBytes(out);
}

class ScriptTest : public testing::Test {
 protected:
  void SetUp() override {
    GetDesktopWindow();
    EndEveryTamrivo();
    ASSERT_TRUE(TamrivoWindows().empty()) << "a Tamrivo runs before the test";
  }
  void TearDown() override { EndEveryTamrivo(); }
};

// The first start with a command hands it to a Tamrivo of its own and ends, so the batch goes
// on; the schedule runs in the one Tamrivo of the session, and cancel says what it did.
TEST_F(ScriptTest, ABatchFileGoesOnPastTheFirstStartAndCancelSaysWhatItDid) {
  const std::optional<std::string> first = RunBatch(
      "\"%~dp0tamrivo.exe\" restart in 2h\r\n"
      "> \"%~dp0out.txt\" echo code %errorlevel%\r\n");
  ASSERT_TRUE(first) << "the batch did not go on past the first start";
  EXPECT_EQ(*first, "code 0\r\n");
  ASSERT_TRUE(WaitUntil([] { return TamrivoWindow() != nullptr; }, 10000));
  HWND window = TamrivoWindow();
  EXPECT_EQ(TextOf(FindControl(window, StartStopButton)), L"停止定时器(&D)");
  EXPECT_EQ(TextOf(FindControl(window, ActionCombo)), L"重启");
  EXPECT_EQ(TextOf(FindControl(window, CountEdit)), L"2");
  EXPECT_EQ(TextOf(FindControl(window, UnitCombo)), L"小时后");

  const std::optional<std::string> cancels = RunBatch(
      "\"%~dp0tamrivo.exe\" cancel\r\n"
      "> \"%~dp0out.txt\" echo code %errorlevel%\r\n"
      "\"%~dp0tamrivo.exe\" cancel\r\n"
      ">> \"%~dp0out.txt\" echo code %errorlevel%\r\n");
  ASSERT_TRUE(cancels);
  EXPECT_EQ(*cancels, "code 0\r\ncode 1\r\n") << "the second cancel has nothing to cancel";
  EXPECT_EQ(TextOf(FindControl(window, StartStopButton)), L"启动定时器(&E)");
  EXPECT_EQ(TamrivoWindows().size(), 1u);
}

// The words in a file that a start wrote, as a script reads them: in the code page of the
// console the batch runs in, else the ANSI one.
UINT ScriptCodePage() {
  const UINT console = GetConsoleOutputCP();
  return console ? console : GetACP();
}

std::wstring Decoded(const std::string& bytes) {
  std::wstring text(bytes.size(), L'\0');
  text.resize(static_cast<std::size_t>(
      MultiByteToWideChar(ScriptCodePage(), 0, bytes.data(), static_cast<int>(bytes.size()),
                          text.data(), static_cast<int>(text.size()))));
  return text;
}

// The text as that code page carries it: Chinese comes through a Chinese code page, and as
// question marks through code page 1252.
std::wstring Carried(const std::wstring& text) {
  char bytes[256] = {};
  const int length =
      WideCharToMultiByte(ScriptCodePage(), 0, text.data(), static_cast<int>(text.size()), bytes,
                          sizeof bytes, nullptr, nullptr);
  return Decoded(std::string(bytes, static_cast<std::size_t>(length > 0 ? length : 0)));
}

// What a start says goes to the stream a script redirected, with nothing that waits for a click:
// status on standard output, with a schedule and with none; help likewise; a wrong word and the
// usage on standard error.
TEST_F(ScriptTest, StatusHelpAndAWrongLineGoWhereTheBatchRedirectedThem) {
  const std::string statusLines =
      "\"%~dp0tamrivo.exe\" status > \"%~dp0out.txt\"\r\n"
      ">> \"%~dp0out.txt\" echo code %errorlevel%\r\n";
  const std::optional<std::string> none = RunBatch(statusLines);
  ASSERT_TRUE(none) << "the batch did not end";
  EXPECT_EQ(*none, "none\r\ncode 1\r\n");
  EXPECT_TRUE(TamrivoWindows().empty()) << "status started a Tamrivo";

  const std::optional<std::string> wrong = RunBatch(
      "\"%~dp0tamrivo.exe\" restart in 0s 2> \"%~dp0out.txt\"\r\n"
      ">> \"%~dp0out.txt\" echo code %errorlevel%\r\n");
  ASSERT_TRUE(wrong) << "the batch did not end: a box waits for a click";
  const std::wstring error = Decoded(*wrong);
  EXPECT_NE(error.find(Carried(L"“0s”")), std::wstring::npos) << *wrong;
  EXPECT_NE(error.find(Carried(L"用法：")), std::wstring::npos) << *wrong;
  EXPECT_TRUE(error.ends_with(L"\r\ncode 2\r\n")) << *wrong;

  const std::optional<std::string> help = RunBatch(
      "\"%~dp0tamrivo.exe\" help > \"%~dp0out.txt\"\r\n"
      ">> \"%~dp0out.txt\" echo code %errorlevel%\r\n");
  ASSERT_TRUE(help) << "the batch did not end";
  const std::wstring usage = Decoded(*help);
  EXPECT_TRUE(usage.starts_with(Carried(L"用法："))) << *help;
  EXPECT_NE(usage.find(L"status"), std::wstring::npos) << *help;
  EXPECT_TRUE(usage.ends_with(L"\r\ncode 0\r\n")) << *help;
  EXPECT_TRUE(TamrivoWindows().empty());

  const std::optional<std::string> scheduled =
      RunBatch("\"%~dp0tamrivo.exe\" restart in 2h\r\n" + statusLines);
  ASSERT_TRUE(scheduled) << "the batch did not end";
  EXPECT_TRUE(std::regex_match(
      *scheduled, std::regex("restart in 7(19[0-9]|20[01])s at 20[0-9]{2}-[0-9]{2}-[0-9]{2} "
                             "[0-9]{2}:[0-9]{2}:[0-9]{2}\r\ncode 0\r\n")))
      << *scheduled;
}

// A script that reads a start's output through a pipe reads to its end: the Tamrivo that the
// start makes must not hold the pipe open.
TEST_F(ScriptTest, APipeFromTheFirstStartClosesWhenTheStartEnds) {
  EXPECT_TRUE(ReadThroughPipe(L"shutdown in 2h", 30000))
      << "the pipe stayed open with the Tamrivo that runs";
  ASSERT_TRUE(WaitUntil([] { return TamrivoWindow() != nullptr; }, 10000));
  EXPECT_EQ(TextOf(FindControl(TamrivoWindow(), StartStopButton)), L"停止定时器(&D)");
}

// A schedule and a cancel started at once, with no Tamrivo before: either the cancel came
// first (it found nothing and the schedule runs) or second (it stopped the schedule). Never a
// lost schedule, a cancel that says it stopped one that still runs, or two Tamrivos.
TEST_F(ScriptTest, AScheduleAndACancelAtOnceComeInOneOrderOrTheOther) {
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    ChildProcess schedule, cancel;
    ASSERT_TRUE(schedule.Start(ShippedProgram(), L"logoff in 3h"));
    ASSERT_TRUE(cancel.Start(ShippedProgram(), L"cancel"));
    const std::optional<DWORD> scheduled = schedule.WaitForExit(30000);
    const std::optional<DWORD> cancelled = cancel.WaitForExit(30000);
    ASSERT_EQ(scheduled, std::optional<DWORD>(0));
    ASSERT_TRUE(cancelled == std::optional<DWORD>(0) || cancelled == std::optional<DWORD>(1))
        << cancelled.value_or(99);
    ASSERT_TRUE(WaitUntil([] { return TamrivoWindow() != nullptr; }, 10000));
    EXPECT_EQ(TamrivoWindows().size(), 1u);
    EXPECT_EQ(TextOf(FindControl(TamrivoWindow(), StartStopButton)),
              *cancelled == 1 ? L"停止定时器(&D)" : L"启动定时器(&E)");
    EndEveryTamrivo();
  }
}

// A task run "whether the user is logged on or not" starts Tamrivo in a window station that no
// one sees. Every start refuses there: exit 3, the reason on standard error, nothing started.
TEST_F(ScriptTest, AStartWhereNoOneCanSeeTheWarningRefuses) {
  HWINSTA station = CreateWindowStationW(L"TamrivoUnseen", 0, WINSTA_ALL_ACCESS, nullptr);
  ASSERT_TRUE(station);
  HWINSTA own = GetProcessWindowStation();
  ASSERT_TRUE(SetProcessWindowStation(station));
  HDESK desktop = CreateDesktopW(L"Default", nullptr, nullptr, 0, GENERIC_ALL, nullptr);
  SetProcessWindowStation(own);
  ASSERT_TRUE(desktop);

  const std::wstring errors = DriverDirectory() + L"\\unseen.txt";
  for (const wchar_t* arguments : {L"restart in 2h", L""}) {
    SCOPED_TRACE(arguments);
    SECURITY_ATTRIBUTES inherited{.nLength = sizeof inherited, .bInheritHandle = TRUE};
    HANDLE file = CreateFileW(errors.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                              &inherited, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    const std::wstring program = ShippedProgram();
    std::wstring line = L"\"" + program + L"\" " + arguments;
    wchar_t place[] = L"TamrivoUnseen\\Default";
    STARTUPINFOW startup{.cb = sizeof startup, .lpDesktop = place, .dwFlags = STARTF_USESTDHANDLES};
    startup.hStdOutput = startup.hStdError = file;
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                               nullptr, &startup, &info));
    CloseHandle(file);
    CloseHandle(info.hThread);
    DWORD code = 99;
    if (WaitForSingleObject(info.hProcess, 20000) == WAIT_OBJECT_0)
      GetExitCodeProcess(info.hProcess, &code);
    TerminateProcess(info.hProcess, 99);
    CloseHandle(info.hProcess);
    EXPECT_EQ(code, 3u);
    EXPECT_NE(Decoded(ReadBytes(errors)).find(Carried(L"警告")), std::wstring::npos);
    // A start that had gone on would have started a Tamrivo of its own there.
    // In any window station.
    const std::vector<uint32_t> left = ProcessesNamed(L"tamrivo.exe");
    EXPECT_TRUE(left.empty()) << left.size() << " Tamrivo started where no one sees it";
    EndProcesses({left.begin(), left.end()});
  }
  DeleteFileW(errors.c_str());
  CloseDesktop(desktop);
  CloseWindowStation(station);
}

// A start that only a box can speak for, as Task Scheduler makes one (no console, no standard
// handles): the box closes by itself and the start ends with its code, so the task ends.
TEST_F(ScriptTest, AStartWithNowhereButABoxEndsByItself) {
  ChildProcess start;
  ASSERT_TRUE(start.StartWithoutStreams(ShippedProgram(), L"shutdown after backup.exe"));
  ASSERT_TRUE(WaitForMessageBox(start.id(), L"Tamrivo", 20000))
      << "no box: the words went elsewhere";
  EXPECT_EQ(start.WaitForExit(75000), std::optional<DWORD>(2)) << "the start waited for a click";
  EXPECT_FALSE(FindProcessWindow(start.id(), L"#32770", nullptr)) << "a box remains";
  EXPECT_TRUE(TamrivoWindows().empty());
}

// A tool that puts its children in a job which ends them when it closes (build tools, CI
// runners, terminals): the Tamrivo that a start makes leaves the job, and keeps the schedule.
TEST_F(ScriptTest, TheTamrivoAStartMakesOutlivesTheStartsJob) {
  HANDLE job = CreateJobObjectW(nullptr, nullptr);
  ASSERT_TRUE(job);
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags =
      JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_BREAKAWAY_OK;
  ASSERT_TRUE(
      SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits));
  const std::wstring program = ShippedProgram();
  std::wstring line = L"\"" + program + L"\" restart in 2h";
  STARTUPINFOW startup{.cb = sizeof startup};
  PROCESS_INFORMATION info{};
  ASSERT_TRUE(CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE,
                             CREATE_SUSPENDED, nullptr, nullptr, &startup, &info));
  EXPECT_TRUE(AssignProcessToJobObject(job, info.hProcess));
  ResumeThread(info.hThread);
  DWORD code = 99;
  if (WaitForSingleObject(info.hProcess, 30000) == WAIT_OBJECT_0)
    GetExitCodeProcess(info.hProcess, &code);
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  EXPECT_EQ(code, 0u);
  ASSERT_TRUE(WaitUntil([] { return TamrivoWindow() != nullptr; }, 10000));
  // The start has ended: nothing of it is left in the job, so closing the job ends nothing.
  JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
  ASSERT_TRUE(QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &accounting,
                                        sizeof accounting, nullptr));
  EXPECT_EQ(accounting.ActiveProcesses, 0u) << "the Tamrivo stayed in the start's job";
  CloseHandle(job);  // the tool ends
  ASSERT_TRUE(TamrivoWindow()) << "the Tamrivo ended with the start's job";
  EXPECT_EQ(TextOf(FindControl(TamrivoWindow(), StartStopButton)), L"停止定时器(&D)");
}

// A program that owns the session's name, or merely opens it, is no Tamrivo: a schedule still
// starts one and is applied within the start's bound, and a bare start still opens Tamrivo.
TEST_F(ScriptTest, AProgramThatHoldsTheInstanceNameDelaysNoStart) {
  for (const bool owned : {true, false}) {
    SCOPED_TRACE(owned ? "owned" : "opened");
    HANDLE name = CreateMutexW(nullptr, owned, L"Local\\Tamrivo.SingleInstance.2");
    ASSERT_TRUE(name);
    ChildProcess start;
    const ULONGLONG began = GetTickCount64();
    ASSERT_TRUE(start.Start(ShippedProgram(), L"standby in 3h"));
    EXPECT_EQ(start.WaitForExit(10000), std::optional<DWORD>(0));
    EXPECT_LE(GetTickCount64() - began, 10000u);
    ASSERT_TRUE(WaitUntil([] { return TamrivoWindow() != nullptr; }, 5000));
    EXPECT_EQ(TextOf(FindControl(TamrivoWindow(), StartStopButton)), L"停止定时器(&D)");
    EndEveryTamrivo();

    ChildProcess bare;
    ASSERT_TRUE(bare.Start(ShippedProgram()));
    EXPECT_TRUE(WaitUntil([] { return TamrivoWindow() != nullptr; }, 10000))
        << "a bare start opened no Tamrivo";
    EndEveryTamrivo();
    CloseHandle(name);
  }
}

// A window that looks like Tamrivo's and answers `status` with a report of no line: the start
// takes no such report, gives up within its bound with 4, and says so where it was asked to.
TEST_F(ScriptTest, AReportWithNoLineIsNoAnswer) {
  struct Imitation {
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
      if (message != WM_COPYDATA) return DefWindowProcW(hwnd, message, wParam, lParam);
      WireStatus empty;  // count 0
      COPYDATASTRUCT copy{.dwData = kStatusMarker, .cbData = sizeof empty, .lpData = &empty};
      DWORD_PTR ignored = 0;
      SendMessageTimeoutW(reinterpret_cast<HWND>(wParam), WM_COPYDATA,
                          reinterpret_cast<WPARAM>(hwnd), reinterpret_cast<LPARAM>(&copy),
                          SMTO_ABORTIFHUNG, 2000, &ignored);
      return static_cast<LRESULT>(CommandAnswer::Done);
    }
  };
  HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  DWORD thread = 0;
  std::thread window([&] {
    thread = GetCurrentThreadId();
    const WNDCLASSW kind{.lpfnWndProc = Imitation::Procedure,
                         .hInstance = GetModuleHandleW(nullptr),
                         .lpszClassName = kMainWindowClass};
    RegisterClassW(&kind);
    HWND imitation = CreateWindowExW(0, kMainWindowClass, L"Imitation", WS_OVERLAPPED, 0, 0, 10, 10,
                                     nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetPropW(imitation, L"Tamrivo.TakesCommands", reinterpret_cast<HANDLE>(1));
    SetEvent(ready);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    DestroyWindow(imitation);
    UnregisterClassW(kMainWindowClass, GetModuleHandleW(nullptr));
  });
  WaitForSingleObject(ready, 10000);

  const std::optional<std::string> status = RunBatch(
      "\"%~dp0tamrivo.exe\" status > \"%~dp0out.txt\" 2>&1\r\n"
      ">> \"%~dp0out.txt\" echo code %errorlevel%\r\n");
  PostThreadMessageW(thread, WM_QUIT, 0, 0);
  window.join();
  CloseHandle(ready);
  ASSERT_TRUE(status) << "the batch did not end";
  const std::wstring said = Decoded(*status);
  EXPECT_TRUE(said.ends_with(L"\r\ncode 4\r\n")) << *status;
  EXPECT_NE(said.find(Carried(L"没有及时应答")), std::wstring::npos) << *status;
}

}  // namespace
}  // namespace tamrivo::e2e
