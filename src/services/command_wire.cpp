#include "services/command_wire.h"

#include <cstring>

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

// The record in the bytes, when they are exactly one of its size.
template <typename Record>
std::optional<Record> RecordIn(const void* data, std::size_t size) {
  if (!data || size != sizeof(Record)) return std::nullopt;
  Record record;
  std::memcpy(&record, data, sizeof record);
  return record;
}

}  // namespace

WireCommand ToWire(const HandedCommand& handed) {
  const Command& command = handed.command;
  return {.kind = static_cast<uint32_t>(command.kind),
          .action = command.action,
          .amount = command.amount,
          .unit = command.unit,
          .hour = command.hour,
          .minute = command.minute,
          .afternoon = command.afternoon ? 1 : 0,
          .replyWindow = handed.replyWindow,
          .asker = handed.asker};
}

std::optional<HandedCommand> CommandFromWire(const void* data, std::size_t size) {
  const std::optional<WireCommand> wire = RecordIn<WireCommand>(data, size);
  if (!wire || wire->marker != kCommandMarker || wire->size != sizeof(WireCommand)) {
    return std::nullopt;
  }
  if (wire->afternoon != 0 && wire->afternoon != 1) return std::nullopt;
  Command command;
  switch (wire->kind) {
    case static_cast<uint32_t>(CommandKind::Show):
    case static_cast<uint32_t>(CommandKind::Cancel):
    case static_cast<uint32_t>(CommandKind::Status):
      command.kind = static_cast<CommandKind>(wire->kind);
      break;
    case static_cast<uint32_t>(CommandKind::Countdown):
      command = {.kind = CommandKind::Countdown,
                 .action = wire->action,
                 .amount = wire->amount,
                 .unit = wire->unit};
      break;
    case static_cast<uint32_t>(CommandKind::AtTime):
      command = {.kind = CommandKind::AtTime,
                 .action = wire->action,
                 .hour = wire->hour,
                 .minute = wire->minute,
                 .afternoon = wire->afternoon == 1};
      break;
    default: return std::nullopt;
  }
  if (!CommandHolds(command)) return std::nullopt;
  return HandedCommand{.command = command, .replyWindow = wire->replyWindow, .asker = wire->asker};
}

std::optional<CommandAnswer> AnswerOf(uint64_t result) {
  switch (result) {
    case static_cast<uint64_t>(CommandAnswer::Done):
    case static_cast<uint64_t>(CommandAnswer::NothingToDo):
    case static_cast<uint64_t>(CommandAnswer::NotReady):
    case static_cast<uint64_t>(CommandAnswer::Busy): return static_cast<CommandAnswer>(result);
    default: return std::nullopt;
  }
}

WireStatus ToWire(const std::vector<ScheduleReport>& reports) {
  WireStatus wire;
  for (const ScheduleReport& report : reports) {
    if (wire.count == kMostReports) break;
    wire.reports[wire.count++] = {.action = report.action,
                                  .seconds = report.seconds,
                                  .moment = report.moment,
                                  .warning = report.warning ? 1u : 0u};
  }
  return wire;
}

std::optional<std::vector<ScheduleReport>> StatusFromWire(const void* data, std::size_t size) {
  const std::optional<WireStatus> wire = RecordIn<WireStatus>(data, size);
  if (!wire || wire->marker != kStatusMarker || wire->size != sizeof(WireStatus) ||
      wire->count > kMostReports) {
    return std::nullopt;
  }
  constexpr int64_t kEarliest = static_cast<int64_t>(kMinDateTime) * kSecondsPerDay;
  constexpr int64_t kLatest = (static_cast<int64_t>(kMaxDateTime) + 1) * kSecondsPerDay - 1;
  std::vector<ScheduleReport> reports;
  int warnings = 0;
  for (uint32_t i = 0; i < wire->count; ++i) {
    const WireReport& r = wire->reports[i];
    if (ActionWord(r.action).empty() || r.seconds < 0 || r.moment < kEarliest ||
        r.moment > kLatest || r.warning > 1) {
      return std::nullopt;
    }
    warnings += static_cast<int>(r.warning);
    reports.push_back(
        {.action = r.action, .seconds = r.seconds, .moment = r.moment, .warning = r.warning == 1});
  }
  if (warnings > 1) return std::nullopt;
  return reports;
}

std::string StatusLine(const ScheduleReport& report) {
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
  std::string line(ActionWord(report.action));
  line += " in " + std::to_string(report.seconds) + "s at " + moment;
  if (report.warning) line += " warning";
  return line;
}

}  // namespace tamrivo
