// The command line's words as the portable reader splits them, against Windows' own split.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/command_line.h"

namespace tamrivo {
namespace {

std::vector<std::wstring> WindowsSplit(const std::wstring& line) {
  const std::wstring wide(line.begin(), line.end());
  int count = 0;
  LPWSTR* words = CommandLineToArgvW(wide.c_str(), &count);
  std::vector<std::wstring> split;
  for (int i = 0; i < count; ++i) {
    const std::wstring word = words[i];
    split.emplace_back(word.begin(), word.end());
  }
  LocalFree(words);
  return split;
}

TEST(CommandLineSplit, AgreesWithCommandLineToArgvW) {
  const std::wstring lines[] = {
      L"tamrivo.exe",
      L"\"C:\\Program Files\\Tamrivo\\tamrivo.exe\" shutdown in 45s",
      L"tamrivo.exe   shutdown\tin  \"1.5h\"",
      L"t a\"b c\"d e",
      L"t \\\"a \\\\\"b c\" \\\\\\\"d",
      L"t a\\\\b c\\",
      L"t \"\" x",
      L"t \"open",
      L"t \"a\"\"b c\"",
      L"t \"a b\"\"\" c",
      L"t 关机 at ２２：５９",
  };
  for (const std::wstring& line : lines) {
    SCOPED_TRACE(std::string(line.begin(), line.end()));
    EXPECT_EQ(SplitCommandLine(line), WindowsSplit(line));
  }
}

}  // namespace
}  // namespace tamrivo
