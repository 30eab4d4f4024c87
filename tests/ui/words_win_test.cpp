// Where a start's words go: a redirected stream gets them (file, pipe or NUL) in the console's
// code page or the ANSI one, else the parent's console, else a box. The redirections are real
// standard handles; the parent's console and the box are stand-ins.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "ui/shell/words.h"

namespace tamrivo {
namespace {

// What the stand-ins saw, and what they answer.
struct Sinks {
  bool consoleThere = false;
  uint32_t codePage = 0;
  bool consoleWrites = true;
  std::vector<std::pair<WordStream, std::wstring>> consoleTexts;
  std::vector<std::pair<std::string, int32_t>> boxes;
} g_sinks;

const WordSinks kStandIns = {
    [] { return g_sinks.consoleThere; },
    [] { return g_sinks.codePage; },
    [](WordStream stream, std::wstring_view text) {
      if (g_sinks.consoleWrites) g_sinks.consoleTexts.emplace_back(stream, std::wstring(text));
      return g_sinks.consoleWrites;
    },
    [](const char* text, int32_t icon) { g_sinks.boxes.emplace_back(text, icon); },
};

std::string Bytes(const wchar_t* text, UINT codePage) {
  char bytes[64] = {};
  const int length =
      WideCharToMultiByte(codePage, 0, text, -1, bytes, sizeof bytes, nullptr, nullptr);
  return std::string(bytes, length > 0 ? length - 1 : 0);
}

class WordsTest : public testing::Test {
 protected:
  void SetUp() override {
    g_sinks = {};
    saved_ = SetWordSinks(kStandIns);
    output_ = GetStdHandle(STD_OUTPUT_HANDLE);
    error_ = GetStdHandle(STD_ERROR_HANDLE);
    SetStdHandle(STD_OUTPUT_HANDLE, nullptr);
    SetStdHandle(STD_ERROR_HANDLE, nullptr);
    GetTempPathW(MAX_PATH, path_);
    GetTempFileNameW(path_, L"wrd", 0, path_);
  }
  void TearDown() override {
    SetStdHandle(STD_OUTPUT_HANDLE, output_);
    SetStdHandle(STD_ERROR_HANDLE, error_);
    SetWordSinks(saved_);
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
    DeleteFileW(path_);
  }

  // The stream redirected to a new, empty file.
  void RedirectToFile(DWORD stream) {
    file_ = CreateFileW(path_, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                        CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file_, INVALID_HANDLE_VALUE);
    SetStdHandle(stream, file_);
  }
  std::string FileBytes() {
    std::string bytes(256, '\0');
    DWORD read = 0;
    SetFilePointer(file_, 0, nullptr, FILE_BEGIN);
    ReadFile(file_, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    bytes.resize(read);
    return bytes;
  }

  HANDLE file_ = INVALID_HANDLE_VALUE;
  wchar_t path_[MAX_PATH] = {};

 private:
  WordSinks saved_{};
  HANDLE output_ = nullptr, error_ = nullptr;
};

TEST_F(WordsTest, ARedirectedStreamGetsTheTextInTheConsolesCodePageOrTheAnsiOne) {
  struct Case {
    bool consoleThere;
    uint32_t codePage;
    UINT expectedPage;
  };
  const std::array<Case, 3> cases = {{
      {true, 65001, 65001},  // a console set to UTF-8
      {true, 936, 936},
      {false, 0, GetACP()},  // started by a program without a console
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expectedPage);
    g_sinks = {.consoleThere = c.consoleThere, .codePage = c.codePage};
    RedirectToFile(STD_OUTPUT_HANDLE);
    SayWords(WordStream::Output, "关机 in 5s", 64);
    EXPECT_EQ(FileBytes(), Bytes(L"关机 in 5s\r\n", c.expectedPage));
    EXPECT_TRUE(g_sinks.consoleTexts.empty());
    EXPECT_TRUE(g_sinks.boxes.empty());
    CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
  }
}

TEST_F(WordsTest, EachStreamGoesItsOwnWay) {
  struct Case {
    const char* name;
    DWORD redirected;  // 0: neither stream
    bool consoleThere, consoleWrites;
    WordStream said;
    bool inFile, onConsole, inBox;
  };
  // clang-format off
  const Case cases[] = {
      {"errors redirected, said on errors",  STD_ERROR_HANDLE,  true,  true,  WordStream::Error,  true,  false, false},
      {"output redirected, said on errors",  STD_OUTPUT_HANDLE, true,  true,  WordStream::Error,  false, true,  false},
      {"output redirected, errors, no console", STD_OUTPUT_HANDLE, false, true, WordStream::Error, false, false, true},
      {"nothing redirected, a console",      0,                 true,  true,  WordStream::Output, false, true,  false},
      {"nothing redirected, no console",     0,                 false, true,  WordStream::Output, false, false, true},
      {"a console that cannot be written",   0,                 true,  false, WordStream::Error,  false, false, true},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_sinks = {.consoleThere = c.consoleThere, .codePage = 936, .consoleWrites = c.consoleWrites};
    SetStdHandle(STD_OUTPUT_HANDLE, nullptr);
    SetStdHandle(STD_ERROR_HANDLE, nullptr);
    if (c.redirected) RedirectToFile(c.redirected);
    SayWords(c.said, "错误的词", 48);
    if (c.redirected) {
      EXPECT_EQ(FileBytes(), c.inFile ? "错误的词\r\n" : "");
      CloseHandle(file_);
      file_ = INVALID_HANDLE_VALUE;
    }
    ASSERT_EQ(g_sinks.consoleTexts.size(), c.onConsole ? 1u : 0u);
    if (c.onConsole) {
      EXPECT_EQ(g_sinks.consoleTexts[0].first, c.said);
      EXPECT_EQ(g_sinks.consoleTexts[0].second, L"错误的词\r\n");
    }
    ASSERT_EQ(g_sinks.boxes.size(), c.inBox ? 1u : 0u);
    if (c.inBox) {
      EXPECT_EQ(g_sinks.boxes[0].first, "错误的词");  // the box has no line end
      EXPECT_EQ(g_sinks.boxes[0].second, 48);
    }
  }
}

// A pipe, as `for /f` or PowerShell reads a command's output, and NUL, which swallows it: both
// are redirections, so neither brings a box.
TEST_F(WordsTest, PipesAndNulAreRedirections) {
  HANDLE reader = nullptr, writer = nullptr;
  ASSERT_TRUE(CreatePipe(&reader, &writer, nullptr, 0));
  SetStdHandle(STD_OUTPUT_HANDLE, writer);
  SayWords(WordStream::Output, "none", 64);
  CloseHandle(writer);
  char bytes[16] = {};
  DWORD read = 0;
  ReadFile(reader, bytes, sizeof bytes, &read, nullptr);
  CloseHandle(reader);
  EXPECT_EQ(std::string(bytes, read), "none\r\n");

  HANDLE nul = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(nul, INVALID_HANDLE_VALUE);
  SetStdHandle(STD_ERROR_HANDLE, nul);
  SayWords(WordStream::Error, "wrong", 48);
  CloseHandle(nul);
  EXPECT_TRUE(g_sinks.consoleTexts.empty());
  EXPECT_TRUE(g_sinks.boxes.empty());
}

}  // namespace
}  // namespace tamrivo
