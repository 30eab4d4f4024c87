// The command line, read from whole lines as a script or a scheduled task gives them.
#include "services/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tamrivo {
namespace {

std::string Narrow(const std::wstring& text) {
  std::string ascii;
  for (wchar_t c : text) ascii += c < 0x80 ? static_cast<char>(c) : '?';
  return ascii;
}

TEST(CommandLine, AcceptedLines) {
  struct Case {
    std::wstring_view line;
    Command command;
  };
  using enum CommandKind;
  const Case cases[] = {
      {L"tamrivo.exe", {}},
      {L"\"C:\\Program Files\\Tamrivo\\tamrivo.exe\"   ", {}},
      {L"tamrivo.exe help", {.kind = Help}},
      {L"tamrivo.exe /?", {.kind = Help}},
      {L"tamrivo.exe -h", {.kind = Help}},
      {L"tamrivo.exe --HELP", {.kind = Help}},
      {L"tamrivo.exe cancel", {.kind = Cancel}},
      {L"tamrivo.exe STATUS", {.kind = Status}},
      {L"tamrivo.exe --resident", {.kind = Resident}},
      {L"tamrivo.exe shutdown in 45s", {.kind = Countdown, .action = 1, .amount = 45, .unit = 1}},
      {L"tamrivo.exe Restart IN 90M", {.kind = Countdown, .action = 2, .amount = 90, .unit = 60}},
      {L"tamrivo.exe logoff in 1.5h",
       {.kind = Countdown, .action = 3, .amount = 1.5, .unit = 3600}},
      {L"tamrivo.exe standby in 120", {.kind = Countdown, .action = 4, .amount = 120, .unit = 1}},
      {L"tamrivo.exe hibernate in 0.5h",
       {.kind = Countdown, .action = 5, .amount = 30, .unit = 60}},
      {L"tamrivo.exe shutdown in 0.5m", {.kind = Countdown, .action = 1, .amount = 30, .unit = 1}},
      {L"tamrivo.exe shutdown in 2147483647s",
       {.kind = Countdown, .action = 1, .amount = 2147483647, .unit = 1}},
      {L"tamrivo.exe 关机 in ４５ｓ", {.kind = Countdown, .action = 1, .amount = 45, .unit = 1}},
      {L"tamrivo.exe 冬眠 at ２２：５９",
       {.kind = AtTime, .action = 5, .hour = 10, .minute = 59, .afternoon = true}},
      {L"tamrivo.exe 注销 at 00:30",
       {.kind = AtTime, .action = 3, .hour = 12, .minute = 30, .afternoon = true}},
      {L"tamrivo.exe 重启 at 12:00", {.kind = AtTime, .action = 2, .hour = 12, .minute = 0}},
      {L"tamrivo.exe 休眠 at 7:05", {.kind = AtTime, .action = 4, .hour = 7, .minute = 5}},
      {L"tamrivo.exe \"shutdown\" \"in\" \"45s\"",
       {.kind = Countdown, .action = 1, .amount = 45, .unit = 1}},
      {L"tamrivo.exe\tshutdown\t at  13:01",
       {.kind = AtTime, .action = 1, .hour = 1, .minute = 1, .afternoon = true}},
      {L"t.exe restart after 4711", {.kind = AfterProcess, .action = 2, .processId = 4711}},
      {L"t.exe restart after ４７１１", {.kind = AfterProcess, .action = 2, .processId = 4711}},
      {L"t.exe shutdown AFTER 4294967295",
       {.kind = AfterProcess, .action = 1, .processId = 4294967295u}},
      {L"t.exe shutdown after RENDER.EXE",
       {.kind = AfterProcess, .action = 1, .processName = L"RENDER.EXE"}},
      {L"t.exe 关机 after \"my render.exe\"",
       {.kind = AfterProcess, .action = 1, .processName = L"my render.exe"}},
      {L"t.exe shutdown after 渲染.Exe",
       {.kind = AfterProcess, .action = 1, .processName = L"渲染.Exe"}},
      {L"t.exe logoff after idle 30m", {.kind = AfterIdle, .action = 3, .amount = 30, .unit = 60}},
      {L"t.exe logoff after IDLE 0.5h", {.kind = AfterIdle, .action = 3, .amount = 30, .unit = 60}},
      {L"t.exe standby after idle 20", {.kind = AfterIdle, .action = 4, .amount = 20, .unit = 1}},
      // Quiet triggers: the defaults, the measures in any order, floors in every unit and at
      // the ends of their ranges, full-width, and a program of whatever name.
      {L"t.exe shutdown after quiet 10m",
       {.kind = AfterQuiet,
        .action = 1,
        .amount = 10,
        .unit = 60,
        .cpuPercent = kComputerCpuPercent,
        .bytesPerSecond = kComputerBytesPerSecond}},
      {L"t.exe shutdown after quiet 10m cpu 15%",
       {.kind = AfterQuiet,
        .action = 1,
        .amount = 10,
        .unit = 60,
        .cpuPercent = 15,
        .bytesPerSecond = kComputerBytesPerSecond}},
      {L"t.exe restart After QUIET 0.5h Network 1.5MB/s CPU 2.5",
       {.kind = AfterQuiet,
        .action = 2,
        .amount = 30,
        .unit = 60,
        .cpuPercent = 2.5,
        .bytesPerSecond = 1.5 * 1024 * 1024}},
      {L"t.exe 关机 after ｑｕｉｅｔ ６００ ｃｐｕ ５．５％ ｎｅｔｗｏｒｋ ５１２Ｂ／Ｓ",
       {.kind = AfterQuiet,
        .action = 1,
        .amount = 600,
        .unit = 1,
        .cpuPercent = 5.5,
        .bytesPerSecond = 512}},
      {L"t.exe shutdown after quiet 10m cpu 0.1 network 1024mb/s",
       {.kind = AfterQuiet,
        .action = 1,
        .amount = 10,
        .unit = 60,
        .cpuPercent = 0.1,
        .bytesPerSecond = 1024.0 * 1024 * 1024}},
      {L"t.exe shutdown after quiet 10m network 1b/s cpu 100",
       {.kind = AfterQuiet,
        .action = 1,
        .amount = 10,
        .unit = 60,
        .cpuPercent = 100,
        .bytesPerSecond = 1}},
      {L"t.exe shutdown after quiet 10m network 0.1KB/s",
       {.kind = AfterQuiet,
        .action = 1,
        .amount = 10,
        .unit = 60,
        .cpuPercent = kComputerCpuPercent,
        .bytesPerSecond = 102.4}},
      {L"t.exe shutdown after quiet 10m cpu OFF",
       {.kind = AfterQuiet,
        .action = 1,
        .amount = 10,
        .unit = 60,
        .cpuPercent = 0,
        .bytesPerSecond = kComputerBytesPerSecond}},
      {L"t.exe shutdown after quiet 10m network off cpu 20",
       {.kind = AfterQuiet,
        .action = 1,
        .amount = 10,
        .unit = 60,
        .cpuPercent = 20,
        .bytesPerSecond = 0}},
      {L"t.exe shutdown after chrome.exe quiet 5m",
       {.kind = AfterQuiet,
        .action = 1,
        .amount = 5,
        .unit = 60,
        .processName = L"chrome.exe",
        .cpuPercent = kProgramCpuPercent,
        .bytesPerSecond = kProgramBytesPerSecond}},
      {L"t.exe hibernate after 4711 Quiet 300 io 50KB/s cpu off",
       {.kind = AfterQuiet,
        .action = 5,
        .amount = 300,
        .unit = 1,
        .processId = 4711,
        .cpuPercent = 0,
        .bytesPerSecond = 50 * 1024}},
      {L"t.exe shutdown after quiet.exe quiet 1h IO 2MB/s",
       {.kind = AfterQuiet,
        .action = 1,
        .amount = 1,
        .unit = 3600,
        .processName = L"quiet.exe",
        .cpuPercent = kProgramCpuPercent,
        .bytesPerSecond = 2 * 1024 * 1024}},
      {L"t.exe shutdown after quiet.exe",
       {.kind = AfterProcess, .action = 1, .processName = L"quiet.exe"}},
  };
  for (const Case& c : cases) {
    const ParsedCommand parsed = ParseCommandLine(c.line);
    SCOPED_TRACE(Narrow(std::wstring(c.line)));
    EXPECT_TRUE(parsed.ok()) << Narrow(parsed.word);
    EXPECT_EQ(parsed.command, c.command);
  }
}

TEST(CommandLine, RefusedLinesNameTheWrongWord) {
  struct Case {
    std::wstring_view line;
    CommandError error;
    std::wstring_view word;
  };
  using enum CommandError;
  const Case cases[] = {
      {L"t.exe shutdown", MissingValue, L"shutdown"},
      {L"t.exe shutdown in", MissingValue, L"in"},
      {L"t.exe shutdown at", MissingValue, L"at"},
      {L"t.exe reboot in 5s", UnknownWord, L"reboot"},
      {L"t.exe shutdown after 5s", BadProcess, L"5s"},
      {L"t.exe shutdown after", MissingValue, L"after"},
      {L"t.exe shutdown after 0", BadProcess, L"0"},
      {L"t.exe shutdown after 4294967296", BadProcess, L"4294967296"},
      {L"t.exe shutdown after -5", BadProcess, L"-5"},
      {L"t.exe shutdown after render", BadProcess, L"render"},
      {L"t.exe shutdown after .exe", BadProcess, L".exe"},
      {L"t.exe shutdown after render.exe.txt", BadProcess, L"render.exe.txt"},
      {L"t.exe shutdown after C:\\bin\\render.exe", BadProcess, L"C:\\bin\\render.exe"},
      {L"t.exe shutdown after bin/render.exe", BadProcess, L"bin/render.exe"},
      {L"t.exe shutdown after render.exe now", ExtraWord, L"now"},
      {L"t.exe shutdown after idle", MissingValue, L"idle"},
      {L"t.exe shutdown after idle 0s", BadAmount, L"0s"},
      {L"t.exe shutdown after idle soon", BadAmount, L"soon"},
      {L"t.exe shutdown after idle 5m now", ExtraWord, L"now"},
      {L"t.exe shutdown in 5s now", ExtraWord, L"now"},
      {L"t.exe cancel all", ExtraWord, L"all"},
      {L"t.exe help me", ExtraWord, L"me"},
      {L"t.exe status now", ExtraWord, L"now"},
      {L"t.exe --RESIDENT", UnknownWord, L"--RESIDENT"},
      {L"t.exe shutdown in 0s", BadAmount, L"0s"},
      {L"t.exe shutdown in 0.4s", BadAmount, L"0.4s"},
      {L"t.exe shutdown in -5m", BadAmount, L"-5m"},
      {L"t.exe shutdown in 1e99h", BadAmount, L"1e99h"},
      {L"t.exe shutdown in 596524h", BadAmount, L"596524h"},
      {L"t.exe shutdown in 2147483648", BadAmount, L"2147483648"},
      {L"t.exe shutdown in 5x", BadAmount, L"5x"},
      {L"t.exe shutdown in .5h", BadAmount, L".5h"},
      {L"t.exe shutdown in 5.h", BadAmount, L"5.h"},
      {L"t.exe shutdown in h", BadAmount, L"h"},
      {L"t.exe shutdown in \"\"", BadAmount, L""},
      {L"t.exe shutdown at 24:00", BadTime, L"24:00"},
      {L"t.exe shutdown at 23:60", BadTime, L"23:60"},
      {L"t.exe shutdown at 7:5", BadTime, L"7:5"},
      {L"t.exe shutdown at 2359", BadTime, L"2359"},
      {L"t.exe shutdown at 123:00", BadTime, L"123:00"},
      {L"t.exe \"shutdown in 45s\"", UnknownWord, L"shutdown in 45s"},
      // Quiet triggers.
      {L"t.exe shutdown after quiet", MissingValue, L"quiet"},
      {L"t.exe shutdown after render.exe quiet", MissingValue, L"quiet"},
      {L"t.exe shutdown after quiet 0s", BadAmount, L"0s"},
      {L"t.exe shutdown after quiet cpu 5%", BadAmount, L"cpu"},
      {L"t.exe shutdown after 596524h quiet 5m", BadProcess, L"596524h"},
      {L"t.exe shutdown after render quiet 5m", BadProcess, L"render"},
      {L"t.exe shutdown after quiet 5m cpu", MissingValue, L"cpu"},
      {L"t.exe shutdown after quiet 5m cpu 5 network", MissingValue, L"network"},
      {L"t.exe shutdown after quiet 5m cpu 0%", BadPercent, L"0%"},
      {L"t.exe shutdown after quiet 5m cpu 0.05", BadPercent, L"0.05"},
      {L"t.exe shutdown after quiet 5m cpu 100.1%", BadPercent, L"100.1%"},
      {L"t.exe shutdown after quiet 5m cpu 2.55", BadPercent, L"2.55"},
      {L"t.exe shutdown after quiet 5m cpu 5%%", BadPercent, L"5%%"},
      {L"t.exe shutdown after quiet 5m cpu %", BadPercent, L"%"},
      {L"t.exe shutdown after quiet 5m cpu -5", BadPercent, L"-5"},
      {L"t.exe shutdown after quiet 5m cpu 5KB/s", BadPercent, L"5KB/s"},
      {L"t.exe shutdown after quiet 5m network 100", BadRate, L"100"},
      {L"t.exe shutdown after quiet 5m network 100KB", BadRate, L"100KB"},
      {L"t.exe shutdown after quiet 5m network 100GB/s", BadRate, L"100GB/s"},
      {L"t.exe shutdown after quiet 5m network 0KB/s", BadRate, L"0KB/s"},
      {L"t.exe shutdown after quiet 5m network -1KB/s", BadRate, L"-1KB/s"},
      {L"t.exe shutdown after quiet 5m network 0.5B/s", BadRate, L"0.5B/s"},
      {L"t.exe shutdown after quiet 5m network 1.5B/s", BadRate, L"1.5B/s"},
      {L"t.exe shutdown after quiet 5m network 1024.1MB/s", BadRate, L"1024.1MB/s"},
      {L"t.exe shutdown after quiet 5m network KB/s", BadRate, L"KB/s"},
      {L"t.exe shutdown after quiet 5m cpu off network OFF", NothingMeasured, L"OFF"},
      {L"t.exe shutdown after 4711 quiet 5m io Off cpu off", NothingMeasured, L"off"},
      {L"t.exe shutdown after quiet 5m cpu 5 network 1KB/s CPU 6", ExtraWord, L"CPU"},
      {L"t.exe shutdown after quiet 5m network off network 1KB/s", ExtraWord, L"network"},
      {L"t.exe shutdown after render.exe quiet 5m network 1KB/s", UnknownWord, L"network"},
      {L"t.exe shutdown after quiet 5m io 1KB/s", UnknownWord, L"io"},
      {L"t.exe shutdown after quiet 5m 10%", UnknownWord, L"10%"},
      {L"t.exe shutdown after quiet 5m cpu 5 now", UnknownWord, L"now"},
  };
  for (const Case& c : cases) {
    const ParsedCommand parsed = ParseCommandLine(c.line);
    SCOPED_TRACE(Narrow(std::wstring(c.line)));
    EXPECT_EQ(parsed.error, c.error);
    EXPECT_EQ(parsed.word, c.word);
  }
}

TEST(CommandLine, SplitsAsWindowsDoes) {
  struct Case {
    std::wstring_view line;
    std::vector<std::wstring> words;
  };
  const Case cases[] = {
      {L"", {L""}},
      {L"a.exe", {L"a.exe"}},
      {L"\"C:\\a b\\t.exe\" x", {L"C:\\a b\\t.exe", L"x"}},
      {L"C:\\a\\t.exe \"a b\" c", {L"C:\\a\\t.exe", L"a b", L"c"}},
      {L"t a\"b c\"d e", {L"t", L"ab cd", L"e"}},
      {L"t \\\"a \\\\\"b c\" \\\\\\\"d", {L"t", L"\"a", L"\\b c", L"\\\"d"}},
      {L"t a\\\\b c\\", {L"t", L"a\\\\b", L"c\\"}},
      {L"t \"\" x", {L"t", L"", L"x"}},
      {L"t \"a\"\"b\"", {L"t", L"a\"b"}},
      // Inside quotes "" is a quote of the word's own and ends the quoted part.
      {L"t \"a\"\"b c\"", {L"t", L"a\"b", L"c"}},
      {L"t \"a b\"\"\" c", {L"t", L"a b\" c"}},
      {L"t \"open", {L"t", L"open"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(std::wstring(c.line)));
    EXPECT_EQ(SplitCommandLine(c.line), c.words);
  }
}

}  // namespace
}  // namespace tamrivo
