// The command line, read from whole lines as a script or a scheduled task gives them.
#include "services/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tamrivo {
namespace {

std::string Narrow(const std::u16string& text) {
  std::string ascii;
  for (char16_t c : text) ascii += c < 0x80 ? static_cast<char>(c) : '?';
  return ascii;
}

TEST(CommandLine, AcceptedLines) {
  struct Case {
    std::u16string_view line;
    Command command;
  };
  using enum CommandKind;
  const Case cases[] = {
      {u"tamrivo.exe", {}},
      {u"\"C:\\Program Files\\Tamrivo\\tamrivo.exe\"   ", {}},
      {u"tamrivo.exe help", {.kind = Help}},
      {u"tamrivo.exe /?", {.kind = Help}},
      {u"tamrivo.exe -h", {.kind = Help}},
      {u"tamrivo.exe --HELP", {.kind = Help}},
      {u"tamrivo.exe cancel", {.kind = Cancel}},
      {u"tamrivo.exe shutdown in 45s", {.kind = Countdown, .action = 1, .amount = 45, .unit = 1}},
      {u"tamrivo.exe Restart IN 90M", {.kind = Countdown, .action = 2, .amount = 90, .unit = 60}},
      {u"tamrivo.exe logoff in 1.5h", {.kind = Countdown, .action = 3, .amount = 1.5, .unit = 3600}},
      {u"tamrivo.exe standby in 120", {.kind = Countdown, .action = 4, .amount = 120, .unit = 1}},
      {u"tamrivo.exe hibernate in 0.5h", {.kind = Countdown, .action = 5, .amount = 30, .unit = 60}},
      {u"tamrivo.exe shutdown in 0.5m", {.kind = Countdown, .action = 1, .amount = 30, .unit = 1}},
      {u"tamrivo.exe shutdown in 2147483647s", {.kind = Countdown, .action = 1, .amount = 2147483647, .unit = 1}},
      {u"tamrivo.exe 关机 in ４５ｓ", {.kind = Countdown, .action = 1, .amount = 45, .unit = 1}},
      {u"tamrivo.exe 冬眠 at ２２：５９", {.kind = AtTime, .action = 5, .hour = 10, .minute = 59, .afternoon = true}},
      {u"tamrivo.exe 注销 at 00:30", {.kind = AtTime, .action = 3, .hour = 12, .minute = 30, .afternoon = true}},
      {u"tamrivo.exe 重启 at 12:00", {.kind = AtTime, .action = 2, .hour = 12, .minute = 0}},
      {u"tamrivo.exe 休眠 at 7:05", {.kind = AtTime, .action = 4, .hour = 7, .minute = 5}},
      {u"tamrivo.exe \"shutdown\" \"in\" \"45s\"", {.kind = Countdown, .action = 1, .amount = 45, .unit = 1}},
      {u"tamrivo.exe\tshutdown\t at  13:01", {.kind = AtTime, .action = 1, .hour = 1, .minute = 1, .afternoon = true}},
  };
  for (const Case& c : cases) {
    const ParsedCommand parsed = ParseCommandLine(c.line);
    SCOPED_TRACE(Narrow(std::u16string(c.line)));
    EXPECT_TRUE(parsed.ok()) << Narrow(parsed.word);
    EXPECT_EQ(parsed.command, c.command);
  }
}

TEST(CommandLine, RefusedLinesNameTheWrongWord) {
  struct Case {
    std::u16string_view line;
    CommandError error;
    std::u16string_view word;
  };
  using enum CommandError;
  const Case cases[] = {
      {u"t.exe shutdown", MissingValue, u"shutdown"},
      {u"t.exe shutdown in", MissingValue, u"in"},
      {u"t.exe shutdown at", MissingValue, u"at"},
      {u"t.exe reboot in 5s", UnknownWord, u"reboot"},
      {u"t.exe shutdown after 5s", UnknownWord, u"after"},
      {u"t.exe shutdown in 5s now", ExtraWord, u"now"},
      {u"t.exe cancel all", ExtraWord, u"all"},
      {u"t.exe help me", ExtraWord, u"me"},
      {u"t.exe shutdown in 0s", BadAmount, u"0s"},
      {u"t.exe shutdown in 0.4s", BadAmount, u"0.4s"},
      {u"t.exe shutdown in -5m", BadAmount, u"-5m"},
      {u"t.exe shutdown in 1e99h", BadAmount, u"1e99h"},
      {u"t.exe shutdown in 596524h", BadAmount, u"596524h"},
      {u"t.exe shutdown in 2147483648", BadAmount, u"2147483648"},
      {u"t.exe shutdown in 5x", BadAmount, u"5x"},
      {u"t.exe shutdown in .5h", BadAmount, u".5h"},
      {u"t.exe shutdown in 5.h", BadAmount, u"5.h"},
      {u"t.exe shutdown in h", BadAmount, u"h"},
      {u"t.exe shutdown in \"\"", BadAmount, u""},
      {u"t.exe shutdown at 24:00", BadTime, u"24:00"},
      {u"t.exe shutdown at 23:60", BadTime, u"23:60"},
      {u"t.exe shutdown at 7:5", BadTime, u"7:5"},
      {u"t.exe shutdown at 2359", BadTime, u"2359"},
      {u"t.exe shutdown at 123:00", BadTime, u"123:00"},
      {u"t.exe \"shutdown in 45s\"", UnknownWord, u"shutdown in 45s"},
  };
  for (const Case& c : cases) {
    const ParsedCommand parsed = ParseCommandLine(c.line);
    SCOPED_TRACE(Narrow(std::u16string(c.line)));
    EXPECT_EQ(parsed.error, c.error);
    EXPECT_EQ(parsed.word, c.word);
  }
}

TEST(CommandLine, SplitsAsWindowsDoes) {
  struct Case {
    std::u16string_view line;
    std::vector<std::u16string> words;
  };
  const Case cases[] = {
      {u"", {u""}},
      {u"a.exe", {u"a.exe"}},
      {u"\"C:\\a b\\t.exe\" x", {u"C:\\a b\\t.exe", u"x"}},
      {u"C:\\a\\t.exe \"a b\" c", {u"C:\\a\\t.exe", u"a b", u"c"}},
      {u"t a\"b c\"d e", {u"t", u"ab cd", u"e"}},
      {u"t \\\"a \\\\\"b c\" \\\\\\\"d", {u"t", u"\"a", u"\\b c", u"\\\"d"}},
      {u"t a\\\\b c\\", {u"t", u"a\\\\b", u"c\\"}},
      {u"t \"\" x", {u"t", u"", u"x"}},
      {u"t \"a\"\"b\"", {u"t", u"a\"b"}},
      {u"t \"open", {u"t", u"open"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(std::u16string(c.line)));
    EXPECT_EQ(SplitCommandLine(c.line), c.words);
  }
}

}  // namespace
}  // namespace tamrivo
