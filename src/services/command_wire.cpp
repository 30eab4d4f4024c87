#include "services/command_wire.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string_view>

#include "services/datetime.h"

namespace tamrivo {
namespace {

constexpr int64_t kSecondsPerDay = 86400;

// The value in decimal as printf's "%0Nd" writes it: at least `width` characters, with zeros
// between the sign and the digits.
std::string ZeroPadded(int value, std::size_t width) {
  std::string text = std::to_string(value);
  if (text.size() < width) text.insert(value < 0 ? 1 : 0, width - text.size(), '0');
  return text;
}

// The whole number in decimal, as wide text. (std::to_wstring would bring in the C library's
// formatter, which std::to_string does not.)
std::wstring Decimal(int64_t value) {
  const std::string digits = std::to_string(value);
  return std::wstring(digits.begin(), digits.end());
}

// The record in the bytes, when they are exactly one of its size.
template <typename Record>
std::optional<Record> RecordIn(const void* data, std::size_t size) {
  if (!data || size != sizeof(Record)) return std::nullopt;
  Record record;
  std::memcpy(&record, data, sizeof record);
  return record;
}

// The name in the record's field: up to its NUL, with nothing after it, so that one record has
// one meaning.
std::optional<std::wstring> NameIn(const char16_t (&field)[kLongestProcessName + 1]) {
  const std::u16string_view all(field, std::size(field));
  const std::size_t end = all.find(u'\0');
  if (end == std::u16string_view::npos) return std::nullopt;
  if (all.find_first_not_of(u'\0', end) != std::u16string_view::npos) return std::nullopt;
  return std::wstring(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(end));
}

void CopyName(const std::wstring& name, char16_t (&field)[kLongestProcessName + 1]) {
  const std::size_t length = std::min(name.size(), kLongestProcessName);
  for (std::size_t i = 0; i < length; ++i) field[i] = static_cast<char16_t>(name[i]);
}

// A whole number of tenths: "2.5", "5.0", or "5" without a decimal that is 0 when `trimmed`.
std::wstring Tenths(int64_t tenths, bool trimmed) {
  std::wstring text = Decimal(tenths / 10);
  if (!trimmed || tenths % 10 != 0) text += L"." + Decimal(tenths % 10);
  return text;
}

// A floor as the command line gives it (IsCpuFloor, IsRateFloor hold): "5%", "2.5%"; "512B/s",
// "100KB/s", "2MB/s", "0.1KB/s", "1536KB/s".
std::wstring PercentFloor(double percent) {
  return Tenths(std::llround(percent * 10), true) + L"%";
}
std::wstring RateFloor(double bytesPerSecond) {
  if (bytesPerSecond != std::round(bytesPerSecond)) {
    return Tenths(std::llround(bytesPerSecond / 1024 * 10), true) + L"KB/s";
  }
  const int64_t bytes = std::llround(bytesPerSecond);
  if (bytes % (1024 * 1024) == 0) return Decimal(bytes / (1024 * 1024)) + L"MB/s";
  if (bytes % 1024 == 0) return Decimal(bytes / 1024) + L"KB/s";
  return Decimal(bytes) + L"B/s";
}

// A floor of a report: off, or one that a command can have.
bool IsFloorOrOff(double floor, bool (*isFloor)(double)) { return floor == 0 || isFloor(floor); }

// A measured value of a report: finite, not negative, not past `most`.
bool IsMeasure(double value, double most) { return value >= 0 && value <= most; }

// A quiet wait's own fields, as StatusFromWire takes them.
bool HoldsQuiet(const ScheduleReport& report) {
  const bool anyFloor = report.cpuPercent != 0 || report.bytesPerSecond != 0;
  const bool nothingYet = report.cpuNow == 0 && report.bytesNow == 0 && report.quietFor == 0;
  // A measure that is off measures nothing.
  const bool offReadsNothing = (report.cpuPercent != 0 || report.cpuNow == 0) &&
                               (report.bytesPerSecond != 0 || report.bytesNow == 0);
  return report.quietSeconds >= 1 &&
         report.quietSeconds <= static_cast<int64_t>(kLargestCountdownSeconds) && anyFloor &&
         IsFloorOrOff(report.cpuPercent, IsCpuFloor) &&
         IsFloorOrOff(report.bytesPerSecond, IsRateFloor) &&
         IsMeasure(report.cpuNow, kMostCpuNow) && IsMeasure(report.bytesNow, kMostBytesNow) &&
         offReadsNothing && report.quietFor >= 0 &&
         report.quietFor <= static_cast<int64_t>(kLargestCountdownSeconds) &&
         (report.measured || nothingYet);
}

// A trigger's program as ProcessEnd and Quiet report it. By id: its program's name, when it
// could be told, and whether it runs (`mostById`). By name: how many run.
bool HoldsProgram(const ScheduleReport& report, int32_t mostById) {
  if (report.processId != 0) {
    return report.running >= 0 && report.running <= mostById &&
           (report.processName.empty() || IsProcessName(report.processName));
  }
  return report.running >= 0 && IsProcessName(report.processName);
}

bool HasProgram(const ScheduleReport& report) {
  return report.processId != 0 || !report.processName.empty();
}

// A trigger's program as the command line names it, with its name when given an id: "4711
// (render.exe)", "4711", "render.exe".
std::wstring ProgramWords(const ScheduleReport& report) {
  if (report.processId == 0) return report.processName;
  std::wstring words = Decimal(report.processId);
  if (!report.processName.empty()) words += L" (" + report.processName + L")";
  return words;
}

// " (cpu 3.2%, network 12KB/s, quiet 240s)", " (2 running; not measured yet)".
std::wstring QuietMeasures(const ScheduleReport& report) {
  const bool program = HasProgram(report);
  std::wstring text = L" (";
  if (program) text += Decimal(report.running) + L" running; ";
  if (!report.measured) return text + L"not measured yet)";
  if (report.cpuPercent != 0)
    text += L"cpu " + Tenths(std::llround(report.cpuNow * 10), false) + L"%, ";
  if (report.bytesPerSecond != 0) {
    text += (program ? L"io " : L"network ") + Decimal(std::llround(report.bytesNow / 1024)) +
            L"KB/s, ";
  }
  return text + L"quiet " + Decimal(report.quietFor) + L"s)";
}

}  // namespace

WireCommand ToWire(const HandedCommand& handed) {
  const Command& command = handed.command;
  WireCommand wire{.kind = static_cast<uint32_t>(command.kind),
                   .action = command.action,
                   .amount = command.amount,
                   .unit = command.unit,
                   .hour = command.hour,
                   .minute = command.minute,
                   .afternoon = command.afternoon ? 1 : 0,
                   .replyWindow = handed.replyWindow,
                   .deadline = handed.deadline,
                   .asker = handed.asker,
                   .processId = command.processId,
                   .cpuPercent = command.cpuPercent,
                   .bytesPerSecond = command.bytesPerSecond};
  CopyName(command.processName, wire.processName);
  return wire;
}

std::optional<HandedCommand> CommandFromWire(const void* data, std::size_t size) {
  const std::optional<WireCommand> wire = RecordIn<WireCommand>(data, size);
  if (!wire || wire->marker != kCommandMarker || wire->size != sizeof(WireCommand)) {
    return std::nullopt;
  }
  if ((wire->afternoon != 0 && wire->afternoon != 1) || wire->deadline <= 0) return std::nullopt;
  // The fields that the kind takes; the others keep their defaults, as the reader leaves them.
  bool action = true, amount = false, time = false, program = false, floors = false;
  switch (wire->kind) {
    case static_cast<uint32_t>(CommandKind::Show):
    case static_cast<uint32_t>(CommandKind::Cancel):
    case static_cast<uint32_t>(CommandKind::Status): action = false; break;
    case static_cast<uint32_t>(CommandKind::Countdown):
    case static_cast<uint32_t>(CommandKind::AfterIdle): amount = true; break;
    case static_cast<uint32_t>(CommandKind::AtTime): time = true; break;
    case static_cast<uint32_t>(CommandKind::AfterProcess): program = true; break;
    case static_cast<uint32_t>(CommandKind::AfterQuiet): amount = program = floors = true; break;
    default: return std::nullopt;
  }
  Command command{.kind = static_cast<CommandKind>(wire->kind)};
  if (action) command.action = wire->action;
  if (amount) {
    command.amount = wire->amount;
    command.unit = wire->unit;
  }
  if (time) {
    command.hour = wire->hour;
    command.minute = wire->minute;
    command.afternoon = wire->afternoon == 1;
  }
  if (program) {
    std::optional<std::wstring> name = NameIn(wire->processName);
    if (!name) return std::nullopt;
    command.processId = wire->processId;
    command.processName = std::move(*name);
  }
  if (floors) {
    command.cpuPercent = wire->cpuPercent;
    command.bytesPerSecond = wire->bytesPerSecond;
  }
  if (!CommandHolds(command)) return std::nullopt;
  return HandedCommand{.command = command,
                       .replyWindow = wire->replyWindow,
                       .asker = wire->asker,
                       .deadline = wire->deadline};
}

bool ArrivedInTime(const HandedCommand& handed, int64_t now) { return now < handed.deadline; }

std::optional<CommandAnswer> AnswerOf(uint64_t result) {
  switch (result) {
    case static_cast<uint64_t>(CommandAnswer::Done):
    case static_cast<uint64_t>(CommandAnswer::NothingToDo):
    case static_cast<uint64_t>(CommandAnswer::NotReady):
    case static_cast<uint64_t>(CommandAnswer::Busy):
    case static_cast<uint64_t>(CommandAnswer::MayNotWait):
    case static_cast<uint64_t>(CommandAnswer::OnTamrivo):
    case static_cast<uint64_t>(CommandAnswer::TooLate):
    case static_cast<uint64_t>(CommandAnswer::Failed): return static_cast<CommandAnswer>(result);
    default: return std::nullopt;
  }
}

WireStatus ToWire(const std::vector<ScheduleReport>& reports) {
  WireStatus wire;
  for (const ScheduleReport& report : reports) {
    if (wire.count == kMostReports) break;
    WireReport& r = wire.reports[wire.count++];
    r = {.action = report.action,
         .seconds = report.seconds,
         .moment = report.moment,
         .warning = report.warning ? 1u : 0u,
         .held = report.held ? 1u : 0u,
         .awaits = static_cast<uint32_t>(report.awaits),
         .processId = report.processId,
         .running = report.running,
         .measured = report.measured ? 1u : 0u,
         .idleSeconds = report.idleSeconds,
         .quietSeconds = report.quietSeconds,
         .quietFor = report.quietFor,
         .cpuPercent = report.cpuPercent,
         .bytesPerSecond = report.bytesPerSecond,
         .cpuNow = report.cpuNow,
         .bytesNow = report.bytesNow};
    CopyName(report.processName, r.processName);
  }
  return wire;
}

std::optional<std::vector<ScheduleReport>> StatusFromWire(const void* data, std::size_t size) {
  const std::optional<WireStatus> wire = RecordIn<WireStatus>(data, size);
  if (!wire || wire->marker != kStatusMarker || wire->size != sizeof(WireStatus) ||
      wire->count == 0 || wire->count > kMostReports) {
    return std::nullopt;
  }
  constexpr int64_t kEarliest = static_cast<int64_t>(kMinDateTime) * kSecondsPerDay;
  constexpr int64_t kLatest = (static_cast<int64_t>(kMaxDateTime) + 1) * kSecondsPerDay - 1;
  std::vector<ScheduleReport> reports;
  int warnings = 0;
  for (uint32_t i = 0; i < wire->count; ++i) {
    const WireReport& r = wire->reports[i];
    std::optional<std::wstring> name = NameIn(r.processName);
    if (ActionWord(r.action).empty() || r.warning > 1 || r.held > 1 || r.measured > 1 || !name) {
      return std::nullopt;
    }
    ScheduleReport report{.action = r.action,
                          .seconds = r.seconds,
                          .moment = r.moment,
                          .warning = r.warning == 1,
                          .held = r.held == 1,
                          .awaits = static_cast<Awaited>(r.awaits),
                          .processId = r.processId,
                          .processName = std::move(*name),
                          .running = r.running,
                          .idleSeconds = r.idleSeconds,
                          .quietSeconds = r.quietSeconds,
                          .cpuPercent = r.cpuPercent,
                          .bytesPerSecond = r.bytesPerSecond,
                          .measured = r.measured == 1,
                          .cpuNow = r.cpuNow,
                          .bytesNow = r.bytesNow,
                          .quietFor = r.quietFor};
    const bool noProgram =
        report.processId == 0 && report.processName.empty() && report.running == 0;
    const bool noQuiet = report.quietSeconds == 0 && report.cpuPercent == 0 &&
                         report.bytesPerSecond == 0 && !report.measured && report.cpuNow == 0 &&
                         report.bytesNow == 0 && report.quietFor == 0;
    const bool noTrigger = noProgram && report.idleSeconds == 0 && noQuiet;
    const bool noMoment = report.seconds == 0 && report.moment == 0 && !report.held;
    bool holds = false;
    switch (r.awaits) {
      case static_cast<uint32_t>(Awaited::Moment):
        holds = noTrigger && report.seconds >= 0 && report.moment >= kEarliest &&
                report.moment <= kLatest;
        break;
      case static_cast<uint32_t>(Awaited::ProcessEnd):
        holds = noMoment && report.idleSeconds == 0 && noQuiet && HoldsProgram(report, 0);
        break;
      case static_cast<uint32_t>(Awaited::Idle):
        holds = noMoment && noProgram && noQuiet && report.idleSeconds >= 1 &&
                report.idleSeconds <= static_cast<int64_t>(kLargestCountdownSeconds);
        break;
      case static_cast<uint32_t>(Awaited::Quiet):
        holds = noMoment && report.idleSeconds == 0 && HoldsQuiet(report) &&
                (noProgram || HoldsProgram(report, 1));
        break;
      default: break;
    }
    if (!holds) return std::nullopt;
    warnings += static_cast<int>(r.warning);
    reports.push_back(std::move(report));
  }
  if (warnings > 1) return std::nullopt;
  return reports;
}

void ReplyReader::Await(uint64_t window) {
  awaiting_ = window;
  reports_.reset();
}

bool ReplyReader::Take(uint64_t sender, uint64_t marker, const void* data, std::size_t size) {
  if (awaiting_ == 0 || sender != awaiting_ || marker != kStatusMarker || reports_) return false;
  reports_ = StatusFromWire(data, size);
  return reports_.has_value();
}

std::wstring StatusLine(const ScheduleReport& report) {
  std::wstring line(ActionWord(report.action).begin(), ActionWord(report.action).end());
  switch (report.awaits) {
    case Awaited::Moment: {
      // Whole days and the second of the day, so that a moment before 1899-12-30 keeps its time.
      int64_t days = report.moment / kSecondsPerDay, second = report.moment % kSecondsPerDay;
      if (second < 0) {
        second += kSecondsPerDay;
        --days;
      }
      const DateTimeFields date = SplitDateTime(DateTime{static_cast<double>(days)});
      const std::string moment = ZeroPadded(date.year, 4) + "-" + ZeroPadded(date.month, 2) + "-" +
                                 ZeroPadded(date.day, 2) + " " +
                                 ZeroPadded(static_cast<int>(second / 3600), 2) + ":" +
                                 ZeroPadded(static_cast<int>(second / 60 % 60), 2) + ":" +
                                 ZeroPadded(static_cast<int>(second % 60), 2);
      line +=
          L" in " + Decimal(report.seconds) + L"s at " + std::wstring(moment.begin(), moment.end());
      break;
    }
    case Awaited::ProcessEnd:
      line += L" after " + ProgramWords(report);
      if (report.processId == 0) line += L" (" + Decimal(report.running) + L" running)";
      break;
    case Awaited::Idle: line += L" after idle " + Decimal(report.idleSeconds) + L"s"; break;
    case Awaited::Quiet: {
      const bool program = HasProgram(report);
      line += L" after ";
      if (program) line += ProgramWords(report) + L" ";
      line += L"quiet " + Decimal(report.quietSeconds) + L"s cpu " +
              (report.cpuPercent != 0 ? PercentFloor(report.cpuPercent) : L"off") +
              (program ? L" io " : L" network ") +
              (report.bytesPerSecond != 0 ? RateFloor(report.bytesPerSecond) : L"off") +
              QuietMeasures(report);
      break;
    }
  }
  if (report.warning) line += L" warning";
  if (report.held) line += L" held";
  return line;
}

std::wstring StatusLines(const std::vector<ScheduleReport>& reports) {
  std::wstring lines;
  for (const ScheduleReport& report : reports) {
    if (!lines.empty()) lines += L"\r\n";
    lines += StatusLine(report);
  }
  return lines;
}

}  // namespace tamrivo
