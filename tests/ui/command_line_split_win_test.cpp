// The command line's words as the portable reader splits them, against Windows' own split.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/command_line.h"

namespace tamrivo {
namespace {

std::vector<std::u16string> WindowsSplit(const std::u16string& line) {
  const std::wstring wide(line.begin(), line.end());
  int count = 0;
  LPWSTR* words = CommandLineToArgvW(wide.c_str(), &count);
  std::vector<std::u16string> split;
  for (int i = 0; i < count; ++i) {
    const std::wstring word = words[i];
    split.emplace_back(word.begin(), word.end());
  }
  LocalFree(words);
  return split;
}

TEST(CommandLineSplit, AgreesWithCommandLineToArgvW) {
  const std::u16string lines[] = {
      u"tamrivo.exe",
      u"\"C:\\Program Files\\Tamrivo\\tamrivo.exe\" shutdown in 45s",
      u"tamrivo.exe   shutdown\tin  \"1.5h\"",
      u"t a\"b c\"d e",
      u"t \\\"a \\\\\"b c\" \\\\\\\"d",
      u"t a\\\\b c\\",
      u"t \"\" x",
      u"t \"open",
      u"t 关机 at ２２：５９",
  };
  for (const std::u16string& line : lines) {
    SCOPED_TRACE(std::string(line.begin(), line.end()));
    EXPECT_EQ(SplitCommandLine(line), WindowsSplit(line));
  }
}

}  // namespace
}  // namespace tamrivo
