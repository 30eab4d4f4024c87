// The records that travel between a start and the Tamrivo that runs: what each side takes from
// the other's bytes, and the line that `status` prints.
#include "services/command_wire.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>

namespace tamrivo {
namespace {

std::optional<HandedCommand> Read(const WireCommand& wire, std::size_t size = sizeof(WireCommand)) {
  return CommandFromWire(&wire, size);
}

TEST(CommandWire, EveryCommandThatTravelsComesBackAsItWent) {
  using enum CommandKind;
  const Command commands[] = {
      {.kind = Show},
      {.kind = Cancel},
      {.kind = Status},
      {.kind = Countdown, .action = 2, .amount = 1.5, .unit = 3600},
      {.kind = Countdown, .action = 1, .amount = 2.5, .unit = 1},
      {.kind = AtTime, .action = 5, .hour = 12, .minute = 30, .afternoon = true},
      {.kind = AfterProcess, .action = 1, .processId = 4711},
      {.kind = AfterProcess, .action = 2, .processName = L"渲染 Render.EXE"},
      {.kind = AfterProcess, .action = 2, .processName = std::wstring(251, L'r') + L".exe"},
      {.kind = AfterIdle, .action = 4, .amount = 30, .unit = 60},
      {.kind = AfterQuiet,
       .action = 1,
       .amount = 10,
       .unit = 60,
       .cpuPercent = kComputerCpuPercent,
       .bytesPerSecond = kComputerBytesPerSecond},
      {.kind = AfterQuiet, .action = 3, .amount = 1.5, .unit = 3600, .bytesPerSecond = 102.4},
      {.kind = AfterQuiet,
       .action = 2,
       .amount = 300,
       .unit = 1,
       .processName = L"渲染.exe",
       .cpuPercent = 0.1},
      {.kind = AfterQuiet,
       .action = 5,
       .amount = 5,
       .unit = 60,
       .processId = 4711,
       .cpuPercent = 100,
       .bytesPerSecond = 1024.0 * 1024 * 1024},
  };
  for (const Command& command : commands) {
    const HandedCommand handed{.command = command,
                               .replyWindow = 0x1234'5678'9ABC,
                               .asker = 42,
                               .deadline = 0x7'0000'0001};
    const std::optional<HandedCommand> back = Read(ToWire(handed));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->command, command);
    EXPECT_EQ(back->replyWindow, handed.replyWindow);
    EXPECT_EQ(back->asker, 42u);
    EXPECT_EQ(back->deadline, handed.deadline);
  }
}

// The receiving program's own check; the window test sends the same through WM_COPYDATA.
TEST(CommandWire, RefusesWhatTheReaderCouldNotHaveMade) {
  const WireCommand good = ToWire(
      {.command = {.kind = CommandKind::Countdown, .action = 1, .amount = 45, .unit = kSecondsItem},
       .deadline = 1});
  ASSERT_TRUE(Read(good));
  auto with = [&](auto change) {
    WireCommand wire = good;
    change(wire);
    return wire;
  };
  const struct {
    const char* name;
    WireCommand wire;
  } rows[] = {
      {"help: the start answers it itself", with([](WireCommand& w) { w.kind = 4; })},
      {"no deadline", with([](WireCommand& w) { w.deadline = 0; })},
      {"a deadline before the clock began", with([](WireCommand& w) { w.deadline = -5; })},
      {"the resident's start", with([](WireCommand& w) { w.kind = 6; })},
      {"an unknown kind", with([](WireCommand& w) { w.kind = 10; })},
      {"another marker", with([](WireCommand& w) { w.marker = 0; })},
      {"another size inside", with([](WireCommand& w) { w.size = 8; })},
      {"action 0", with([](WireCommand& w) { w.action = kFirstAction - 1; })},
      {"action 6", with([](WireCommand& w) { w.action = kLastAction + 1; })},
      {"not a number",
       with([](WireCommand& w) { w.amount = std::numeric_limits<double>::quiet_NaN(); })},
      {"infinite",
       with([](WireCommand& w) { w.amount = std::numeric_limits<double>::infinity(); })},
      {"past the largest target",
       with([](WireCommand& w) { w.amount = kLargestCountdownSeconds + 1; })},
      {"half an hour in hours", with([](WireCommand& w) {
         w.amount = 0.5;
         w.unit = kHoursItem;
       })},
      {"an unknown unit", with([](WireCommand& w) { w.unit = 2; })},
      {"hour 13", with([](WireCommand& w) {
         w.kind = 2;
         w.hour = 13;
       })},
      {"minute -1", with([](WireCommand& w) {
         w.kind = 2;
         w.hour = 1;
         w.minute = -1;
       })},
      {"half day 2", with([](WireCommand& w) { w.afternoon = 2; })},
      {"idle for half an hour in hours", with([](WireCommand& w) {
         w.kind = 8;
         w.amount = 0.5;
         w.unit = kHoursItem;
       })},
      {"a process with neither id nor name", with([](WireCommand& w) { w.kind = 7; })},
      {"a process with id and name", with([](WireCommand& w) {
         w.kind = 7;
         w.processId = 4711;
         w.processName[0] = u'a';
         std::memcpy(w.processName + 1, u".exe", 8);
       })},
      {"a name that is no program's", with([](WireCommand& w) {
         w.kind = 7;
         std::memcpy(w.processName, u"a.txt", 10);
       })},
      {"a name with a folder", with([](WireCommand& w) {
         w.kind = 7;
         std::memcpy(w.processName, u"c:\\a.exe", 16);
       })},
      {"a name with no end", with([](WireCommand& w) {
         w.kind = 7;
         std::fill(std::begin(w.processName), std::end(w.processName), u'a');
         std::memcpy(w.processName, u"a.exe", 10);
       })},
      {"bytes after the name's end", with([](WireCommand& w) {
         w.kind = 7;
         std::memcpy(w.processName, u"a.exe", 10);
         w.processName[100] = u'x';
       })},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_FALSE(Read(row.wire));
  }

  // A quiet trigger's floors, and its program when it has one.
  const WireCommand quiet = ToWire({.command = {.kind = CommandKind::AfterQuiet,
                                                .action = 1,
                                                .amount = 10,
                                                .unit = kMinutesItem,
                                                .cpuPercent = kComputerCpuPercent,
                                                .bytesPerSecond = kComputerBytesPerSecond},
                                    .deadline = 1});
  ASSERT_TRUE(Read(quiet));
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  const struct {
    const char* name;
    double cpuPercent, bytesPerSecond;
  } floors[] = {
      {"both off", 0, 0},
      {"a CPU share under 0.1 %", 0.05, 1024},
      {"a CPU share over 100 %", 100.1, 1024},
      {"a CPU share in hundredths", 2.55, 1024},
      {"a negative CPU share", -10, 1024},
      {"a CPU share that is not a number", kNaN, 1024},
      {"an endless CPU share", kInfinity, 1024},
      {"under a byte a second", 5, 0.5},
      {"a byte and a half a second", 5, 1.5},
      {"a rate in hundredths of a KB", 5, 10.24},
      {"over 1024 MB/s", 5, 1024.0 * 1024 * 1024 + 1},
      {"a negative rate", 5, -1024},
      {"a rate that is not a number", 5, kNaN},
      {"an endless rate", 5, kInfinity},
  };
  for (const auto& row : floors) {
    SCOPED_TRACE(row.name);
    WireCommand wire = quiet;
    wire.cpuPercent = row.cpuPercent;
    wire.bytesPerSecond = row.bytesPerSecond;
    EXPECT_FALSE(Read(wire));
  }
  auto program = [&](uint32_t id, std::u16string_view name) {
    WireCommand wire = quiet;
    wire.processId = id;
    std::copy(name.begin(), name.end(), wire.processName);
    return Read(wire).has_value();
  };
  EXPECT_TRUE(program(4711, u"")) << "by id";
  EXPECT_TRUE(program(0, u"a.exe")) << "by name";
  EXPECT_FALSE(program(4711, u"a.exe")) << "by id and name";
  EXPECT_FALSE(program(0, u"a.txt")) << "a name that is no program's";
  WireCommand hours = quiet;
  hours.amount = 0.5;
  hours.unit = kHoursItem;
  EXPECT_FALSE(Read(hours)) << "half an hour in hours";
  EXPECT_FALSE(Read(good, sizeof good - 1));
  EXPECT_FALSE(Read(good, sizeof good + 1));
  EXPECT_FALSE(CommandFromWire(nullptr, sizeof good));
}

TEST(CommandWire, TheStatusReportIsCheckedAndPrintedAsAScriptReadsIt) {
  // 2026-12-13 03:33:02 as wall-clock seconds since 1899-12-30.
  constexpr int64_t kDay = 86400;
  const int64_t moment = 46369 * kDay + 3 * 3600 + 33 * 60 + 2;
  const std::vector<ScheduleReport> reports = {
      {.action = 2, .seconds = 7179, .moment = moment},
      {.action = 5, .seconds = 0, .moment = moment - 7179, .warning = true, .held = true},
  };
  const WireStatus wire = ToWire(reports);
  EXPECT_EQ(StatusFromWire(&wire, sizeof wire), reports);
  EXPECT_EQ(StatusLine(reports[0]), L"restart in 7179s at 2026-12-13 03:33:02");
  EXPECT_EQ(StatusLine(reports[1]), L"hibernate in 0s at 2026-12-13 01:33:23 warning held");
  // 0100-01-01: a year of three digits is padded to four.
  EXPECT_EQ(
      StatusLine({.action = 2, .seconds = 5, .moment = -657434 * kDay + 3 * 3600 + 4 * 60 + 5}),
      L"restart in 5s at 0100-01-01 03:04:05");

  // Triggers while they wait.
  const struct {
    ScheduleReport report;
    std::wstring_view line;
  } triggers[] = {
      {{.action = 1,
        .awaits = Awaited::ProcessEnd,
        .processId = 4711,
        .processName = L"render.exe"},
       L"shutdown after 4711 (render.exe)"},
      {{.action = 1, .awaits = Awaited::ProcessEnd, .processId = 4711}, L"shutdown after 4711"},
      {{.action = 1, .awaits = Awaited::ProcessEnd, .processName = L"渲染.exe", .running = 2},
       L"shutdown after 渲染.exe (2 running)"},
      {{.action = 3, .awaits = Awaited::Idle, .idleSeconds = 1800}, L"logoff after idle 1800s"},
  };
  for (const auto& trigger : triggers) {
    const WireStatus one = ToWire(std::vector<ScheduleReport>{trigger.report});
    const auto back = StatusFromWire(&one, sizeof one);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 1u);
    EXPECT_EQ(back->front(), trigger.report);
    EXPECT_EQ(StatusLine(trigger.report), trigger.line);
  }

  auto with = [&](auto change) {
    WireStatus changed = wire;
    change(changed);
    return changed;
  };
  const struct {
    const char* name;
    WireStatus wire;
  } rows[] = {
      {"three reports", with([](WireStatus& w) { w.count = 3; })},
      // Nothing scheduled is the answer NothingToDo, never a report without a line.
      {"no report", with([](WireStatus& w) { w.count = 0; })},
      {"another marker", with([](WireStatus& w) { w.marker = kCommandMarker; })},
      {"an unknown action", with([](WireStatus& w) { w.reports[0].action = 0; })},
      {"negative seconds", with([](WireStatus& w) { w.reports[1].seconds = -1; })},
      {"a moment past the year 9999",
       with([](WireStatus& w) { w.reports[0].moment = std::numeric_limits<int64_t>::max(); })},
      {"a warning that is no flag", with([](WireStatus& w) { w.reports[1].warning = 2; })},
      {"two warnings", with([](WireStatus& w) { w.reports[0].warning = 1; })},
      {"a hold that is no flag", with([](WireStatus& w) { w.reports[1].held = 2; })},
      {"a held trigger that waits", with([](WireStatus& w) {
         w.reports[0] = {.action = 1, .held = 1, .awaits = 2, .idleSeconds = 60};
       })},
      {"an unknown wait", with([](WireStatus& w) { w.reports[0].awaits = 4; })},
      {"a moment that names a program", with([](WireStatus& w) { w.reports[0].processId = 7; })},
      {"a process wait with a moment", with([](WireStatus& w) {
         w.reports[0].awaits = 1;
         w.reports[0].processId = 7;
       })},
      {"a process wait by a name that is no program's", with([](WireStatus& w) {
         w.reports[0] = {.action = 1, .awaits = 1};
         std::memcpy(w.reports[0].processName, u"a.txt", 10);
       })},
      {"a negative count of programs", with([](WireStatus& w) {
         w.reports[0] = {.action = 1, .awaits = 1, .running = -1};
         std::memcpy(w.reports[0].processName, u"a.exe", 10);
       })},
      {"an idle wait of nothing",
       with([](WireStatus& w) { w.reports[0] = {.action = 1, .awaits = 2}; })},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_FALSE(StatusFromWire(&row.wire, sizeof row.wire));
  }
  EXPECT_FALSE(StatusFromWire(&wire, sizeof wire - 1));
}

// A quiet wait's line names its trigger as the command line does and what it measured last;
// every field of its report is checked, as another program may send any bytes.
TEST(CommandWire, AQuietWaitIsReportedWithItsFloorsAndWhatItMeasured) {
  constexpr double kKB = 1024;
  const ScheduleReport computer{.action = 1,
                                .awaits = Awaited::Quiet,
                                .quietSeconds = 600,
                                .cpuPercent = 10,
                                .bytesPerSecond = 100 * kKB,
                                .measured = true,
                                .cpuNow = 3.24,
                                .bytesNow = 12.4 * kKB,
                                .quietFor = 240};
  auto with = [](ScheduleReport report, auto change) {
    change(report);
    return report;
  };
  const struct {
    ScheduleReport report;
    std::wstring_view line;
  } lines[] = {
      {computer,
       L"shutdown after quiet 600s cpu 10% network 100KB/s (cpu 3.2%, network 12KB/s, quiet "
       L"240s)"},
      {{.action = 1,
        .awaits = Awaited::Quiet,
        .processName = L"render.exe",
        .running = 2,
        .quietSeconds = 300,
        .cpuPercent = 5,
        .bytesPerSecond = 100 * kKB,
        .measured = true,
        .cpuNow = 0.36,
        .bytesNow = 300,
        .quietFor = 31},
       L"shutdown after render.exe quiet 300s cpu 5% io 100KB/s (2 running; cpu 0.4%, io 0KB/s, "
       L"quiet 31s)"},
      {{.action = 2,
        .awaits = Awaited::Quiet,
        .processId = 4711,
        .processName = L"render.exe",
        .running = 1,
        .quietSeconds = 300,
        .bytesPerSecond = 2 * kKB * kKB,
        .measured = true,
        .bytesNow = 2.5 * kKB,
        .quietFor = 0},
       L"restart after 4711 (render.exe) quiet 300s cpu off io 2MB/s (1 running; io 3KB/s, quiet "
       L"0s)"},
      {{.action = 1,
        .warning = true,
        .awaits = Awaited::Quiet,
        .processId = 4711,
        .quietSeconds = 5,
        .cpuPercent = 2.5,
        .bytesPerSecond = 102.4},
       L"shutdown after 4711 quiet 5s cpu 2.5% io 0.1KB/s (0 running; not measured yet) warning"},
      {with(computer,
            [](ScheduleReport& r) {
              r.bytesPerSecond = 0;
              r.bytesNow = 0;
              r.cpuPercent = 0.1;
              r.cpuNow = 15;
            }),
       L"shutdown after quiet 600s cpu 0.1% network off (cpu 15.0%, quiet 240s)"},
      {with(computer,
            [](ScheduleReport& r) {
              r.measured = false;
              r.cpuNow = r.bytesNow = 0;
              r.quietFor = 0;
              r.cpuPercent = 100;
              r.bytesPerSecond = 1536 * kKB;
            }),
       L"shutdown after quiet 600s cpu 100% network 1536KB/s (not measured yet)"},
      {with(computer, [](ScheduleReport& r) { r.bytesPerSecond = 512; }),
       L"shutdown after quiet 600s cpu 10% network 512B/s (cpu 3.2%, network 12KB/s, quiet 240s)"},
  };
  for (const auto& row : lines) {
    const WireStatus wire = ToWire(std::vector<ScheduleReport>{row.report});
    const auto back = StatusFromWire(&wire, sizeof wire);
    ASSERT_TRUE(back) << testing::PrintToString(std::wstring(row.line));
    EXPECT_EQ(back->front(), row.report);
    EXPECT_EQ(StatusLine(row.report), row.line);
  }

  const struct {
    const char* name;
    ScheduleReport report;
  } refused[] = {
      {"no floor", with(computer,
                        [](ScheduleReport& r) {
                          r.cpuPercent = r.bytesPerSecond = 0;
                          r.cpuNow = r.bytesNow = 0;
                        })},
      {"a floor no command can have",
       with(computer, [](ScheduleReport& r) { r.cpuPercent = 0.05; })},
      {"a rate no command can have",
       with(computer, [](ScheduleReport& r) { r.bytesPerSecond = 1.5; })},
      {"a CPU share of 100.1 %", with(computer, [](ScheduleReport& r) { r.cpuPercent = 100.1; })},
      {"no time to be quiet", with(computer, [](ScheduleReport& r) { r.quietSeconds = 0; })},
      {"a time past the largest target",
       with(computer, [](ScheduleReport& r) { r.quietSeconds = 2147483648; })},
      {"a negative measure", with(computer, [](ScheduleReport& r) { r.cpuNow = -0.1; })},
      {"a measure that is not a number",
       with(computer,
            [](ScheduleReport& r) { r.bytesNow = std::numeric_limits<double>::quiet_NaN(); })},
      {"an endless measure",
       with(computer,
            [](ScheduleReport& r) { r.cpuNow = std::numeric_limits<double>::infinity(); })},
      {"a CPU share past any computer's",
       with(computer, [](ScheduleReport& r) { r.cpuNow = 2e6; })},
      {"a rate past any computer's", with(computer, [](ScheduleReport& r) { r.bytesNow = 1e16; })},
      {"a measure of one that is off", with(computer, [](ScheduleReport& r) { r.cpuPercent = 0; })},
      {"measures before any sample", with(computer, [](ScheduleReport& r) { r.measured = false; })},
      {"quiet before any sample", with(computer,
                                       [](ScheduleReport& r) {
                                         r.measured = false;
                                         r.cpuNow = r.bytesNow = 0;
                                       })},
      {"quiet for a negative time", with(computer, [](ScheduleReport& r) { r.quietFor = -1; })},
      {"quiet past the largest target",
       with(computer, [](ScheduleReport& r) { r.quietFor = 2147483648; })},
      {"the computer with programs running",
       with(computer, [](ScheduleReport& r) { r.running = 1; })},
      {"a program by id that runs twice", with(computer,
                                               [](ScheduleReport& r) {
                                                 r.processId = 4711;
                                                 r.running = 2;
                                               })},
      {"a program by name that is no program's",
       with(computer, [](ScheduleReport& r) { r.processName = L"render.txt"; })},
      {"a negative count of programs", with(computer,
                                            [](ScheduleReport& r) {
                                              r.processName = L"render.exe";
                                              r.running = -1;
                                            })},
      {"a moment", with(computer, [](ScheduleReport& r) { r.moment = 4'000'000'000; })},
      {"seconds on a line", with(computer, [](ScheduleReport& r) { r.seconds = 5; })},
      {"a hold", with(computer, [](ScheduleReport& r) { r.held = true; })},
      {"an idle wait's time", with(computer, [](ScheduleReport& r) { r.idleSeconds = 60; })},
      {"an idle wait with a floor",
       {.action = 1, .awaits = Awaited::Idle, .idleSeconds = 60, .cpuPercent = 10}},
      {"a process wait that measured",
       {.action = 1, .awaits = Awaited::ProcessEnd, .processId = 4711, .measured = true}},
      {"a moment with a time to be quiet",
       {.action = 1, .seconds = 5, .moment = 4'000'000'000, .quietSeconds = 60}},
  };
  for (const auto& row : refused) {
    SCOPED_TRACE(row.name);
    const WireStatus wire = ToWire(std::vector<ScheduleReport>{row.report});
    EXPECT_FALSE(StatusFromWire(&wire, sizeof wire));
  }
  WireStatus notAFlag = ToWire(std::vector<ScheduleReport>{computer});
  notAFlag.reports[0].measured = 2;
  EXPECT_FALSE(StatusFromWire(&notAFlag, sizeof notAFlag)) << "a sample that is no flag";
}

// A command is applied only when it arrives before the start gives up, on the clock that both
// read; so a start that reports no answer can say that nothing changed.
TEST(CommandWire, ACommandAfterItsDeadlineIsNotApplied) {
  const HandedCommand handed{.command = {.kind = CommandKind::Cancel}, .deadline = 5000};
  EXPECT_TRUE(ArrivedInTime(handed, 0));
  EXPECT_TRUE(ArrivedInTime(handed, 4999));
  EXPECT_FALSE(ArrivedInTime(handed, 5000)) << "the start gives up at its deadline";
  EXPECT_FALSE(ArrivedInTime(handed, 60000));
}

// Any program of the user can send to a start's reply window: only the report of the window
// the start sends to, during the send, and only the first well-formed one counts.
TEST(CommandWire, AStartTakesOnlyTheFirstWellFormedReportOfTheWindowItSendsTo) {
  const std::vector<ScheduleReport> first = {{.action = 2, .seconds = 60, .moment = 4'000'000'000}};
  const std::vector<ScheduleReport> second = {{.action = 1, .seconds = 9, .moment = 4'000'000'000}};
  const WireStatus good = ToWire(first), other = ToWire(second);
  WireStatus empty = good;
  empty.count = 0;
  constexpr uint64_t kSentTo = 0x100, kStranger = 0x200;

  ReplyReader reader;
  EXPECT_FALSE(reader.Take(kSentTo, kStatusMarker, &good, sizeof good)) << "before any send";
  reader.Await(kSentTo);
  EXPECT_FALSE(reader.Take(kStranger, kStatusMarker, &other, sizeof other)) << "another window";
  EXPECT_FALSE(reader.Take(kSentTo, kCommandMarker, &good, sizeof good)) << "another marker";
  EXPECT_FALSE(reader.Take(kSentTo, kStatusMarker, &empty, sizeof empty)) << "no line";
  EXPECT_FALSE(reader.Take(kSentTo, kStatusMarker, &good, sizeof good - 1)) << "cut short";
  EXPECT_FALSE(reader.Take(kSentTo, kStatusMarker, nullptr, 0)) << "no data";
  EXPECT_FALSE(reader.Reports());
  EXPECT_TRUE(reader.Take(kSentTo, kStatusMarker, &good, sizeof good));
  EXPECT_FALSE(reader.Take(kSentTo, kStatusMarker, &other, sizeof other)) << "a second report";
  EXPECT_EQ(reader.Reports(), first);
  reader.StopAwaiting();
  EXPECT_FALSE(reader.Take(kSentTo, kStatusMarker, &other, sizeof other)) << "after the send";
  EXPECT_EQ(reader.Reports(), first);

  reader.Await(kSentTo);
  EXPECT_FALSE(reader.Reports()) << "a new send starts with nothing";
  EXPECT_TRUE(reader.Take(kSentTo, kStatusMarker, &other, sizeof other));
  EXPECT_EQ(reader.Reports(), second);
}

}  // namespace
}  // namespace tamrivo
