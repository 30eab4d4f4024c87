#include "services/command_line.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace tamrivo {
namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

// Full-width forms (digits, the colon, letters, as a Chinese input method types them) as
// ASCII, and ASCII letters in lower case.
std::wstring Folded(std::wstring_view word) {
  std::wstring folded(word);
  for (wchar_t& c : folded) {
    if (c >= L'！' && c <= L'～') c = static_cast<wchar_t>(c - L'！' + L'!');
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  }
  return folded;
}

// In the order of their codes, from kFirstAction.
struct ActionName {
  std::string_view word;
  std::wstring_view english, chinese;
};
constexpr std::array<ActionName, kLastAction - kFirstAction + 1> kActions{{
    {"shutdown", L"shutdown", L"关机"},
    {"restart", L"restart", L"重启"},
    {"logoff", L"logoff", L"注销"},
    {"standby", L"standby", L"休眠"},
    {"hibernate", L"hibernate", L"冬眠"},
}};

std::optional<int32_t> ActionOf(std::wstring_view folded) {
  for (std::size_t i = 0; i < kActions.size(); ++i) {
    if (folded == kActions[i].english || folded == kActions[i].chinese) {
      return kFirstAction + static_cast<int32_t>(i);
    }
  }
  return std::nullopt;
}

bool IsAction(int32_t action) { return action >= kFirstAction && action <= kLastAction; }

bool IsUnit(int32_t unit) {
  return unit == kHoursItem || unit == kMinutesItem || unit == kSecondsItem;
}

// Seconds from 1 to the largest target; false for NaN.
bool IsCountdownLength(double seconds) {
  return seconds >= 1.0 && seconds <= kLargestCountdownSeconds;
}

// A countdown's or a wait's amount in its unit, as CountEdit and UnitCombo hold it.
bool HoldsAmount(const Command& command) {
  return IsUnit(command.unit) && IsCountdownLength(command.amount * command.unit) &&
         (command.amount >= 1.0 || command.unit == kSecondsItem);
}

// Exactly one of a process id and a program's file name.
bool HoldsProgram(const Command& command) {
  return (command.processId != 0) != !command.processName.empty() &&
         (command.processName.empty() || IsProcessName(command.processName));
}

// A whole number of tenths, as the reader makes it of "2.5": the double nearest to it, which
// is what a division of the tenths by 10 gives.
bool InTenths(double value) { return value == std::round(value * 10) / 10; }

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// Digits with at most one decimal point between digits: the number, or nothing.
std::optional<double> DecimalOf(std::wstring_view text) {
  std::string ascii;
  bool point = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    if (IsDigit(c)) {
      ascii += static_cast<char>(c);
    } else if (c == L'.' && !point && i > 0 && i + 1 < text.size()) {
      point = true;
      ascii += '.';
    } else {
      return std::nullopt;
    }
  }
  if (ascii.empty() || ascii.size() > 40) return std::nullopt;
  return std::strtod(ascii.c_str(), nullptr);
}

// An amount with its unit, as the fields can hold it: the given unit while the amount is at
// least 1 in it (CountEdit's rule turns anything less into 1), else the next smaller one.
std::optional<Command> CountdownOf(int32_t action, std::wstring_view folded) {
  int32_t unit = kSecondsItem;
  std::wstring_view digits = folded;
  if (!digits.empty() &&
      (digits.back() == L'h' || digits.back() == L'm' || digits.back() == L's')) {
    unit = digits.back() == L'h' ? kHoursItem : digits.back() == L'm' ? kMinutesItem : kSecondsItem;
    digits.remove_suffix(1);
  }
  const std::optional<double> amount = DecimalOf(digits);
  if (!amount) return std::nullopt;
  Command command{
      .kind = CommandKind::Countdown, .action = action, .amount = *amount, .unit = unit};
  while (command.amount < 1.0 && command.unit > kSecondsItem) {
    command.amount *= 60.0;
    command.unit /= 60;
  }
  if (!CommandHolds(command)) return std::nullopt;
  return command;
}

// HH:MM on the 24-hour clock, onto the 12-hour fields: 00 is 12 in the afternoon (midnight),
// 12 is 12 in the morning (noon).
std::optional<Command> AtTimeOf(int32_t action, std::wstring_view folded) {
  const std::size_t colon = folded.find(L':');
  if (colon == std::wstring_view::npos) return std::nullopt;
  const std::wstring_view hours = folded.substr(0, colon), minutes = folded.substr(colon + 1);
  auto whole = [](std::wstring_view digits) -> std::optional<int32_t> {
    if (digits.empty() || digits.size() > 2) return std::nullopt;
    int32_t value = 0;
    for (wchar_t c : digits) {
      if (!IsDigit(c)) return std::nullopt;
      value = value * 10 + (c - L'0');
    }
    return value;
  };
  const std::optional<int32_t> hour = whole(hours), minute = whole(minutes);
  if (!hour || !minute || *hour > 23 || *minute > 59 || minutes.size() != 2) return std::nullopt;
  Command command{.kind = CommandKind::AtTime, .action = action, .minute = *minute};
  if (*hour == 0) {
    command.hour = 12;
    command.afternoon = true;
  } else if (*hour <= 12) {
    command.hour = *hour;
  } else {
    command.hour = *hour - 12;
    command.afternoon = true;
  }
  return command;
}

// A process id (decimal, 1 to 4294967295) or a program's file name.
std::optional<Command> AfterProcessOf(int32_t action, std::wstring_view word,
                                      std::wstring_view folded) {
  if (!folded.empty() && folded.size() <= 10 &&
      std::all_of(folded.begin(), folded.end(), IsDigit)) {
    uint64_t id = 0;
    for (wchar_t c : folded) id = id * 10 + static_cast<uint64_t>(c - L'0');
    if (id == 0 || id > 0xFFFFFFFFu) return std::nullopt;
    return Command{.kind = CommandKind::AfterProcess,
                   .action = action,
                   .processId = static_cast<uint32_t>(id)};
  }
  if (!IsProcessName(word)) return std::nullopt;
  return Command{
      .kind = CommandKind::AfterProcess, .action = action, .processName = std::wstring(word)};
}

ParsedCommand Wrong(CommandError error, std::wstring_view word) {
  return {.error = error, .word = std::wstring(word)};
}

// A CPU floor: a number, with a percent sign or without.
std::optional<double> CpuFloorOf(std::wstring_view folded) {
  if (folded.ends_with(L'%')) folded.remove_suffix(1);
  const std::optional<double> percent = DecimalOf(folded);
  if (!percent || !IsCpuFloor(*percent)) return std::nullopt;
  return percent;
}

// A traffic floor: a number and its unit, B/s, KB/s or MB/s.
std::optional<double> RateFloorOf(std::wstring_view folded) {
  constexpr std::wstring_view kPerSecond = L"b/s";
  if (!folded.ends_with(kPerSecond)) return std::nullopt;
  folded.remove_suffix(kPerSecond.size());
  double unit = 1;
  if (folded.ends_with(L'k') || folded.ends_with(L'm')) {
    unit = folded.back() == L'k' ? 1024.0 : 1024.0 * 1024;
    folded.remove_suffix(1);
  }
  const std::optional<double> amount = DecimalOf(folded);
  if (!amount || !IsRateFloor(*amount * unit)) return std::nullopt;
  return *amount * unit;
}

// The rest of a quiet trigger from arguments[at], its amount: on the whole computer when
// `program` names none, else on the program. The measures follow the amount as pairs of a
// name and a floor or `off`; one not given keeps its default.
ParsedCommand QuietOf(int32_t action, const Command& program,
                      const std::vector<std::wstring>& arguments, std::size_t at) {
  if (arguments.size() <= at) return Wrong(CommandError::MissingValue, arguments[at - 1]);
  std::optional<Command> command = CountdownOf(action, Folded(arguments[at]));
  if (!command) return Wrong(CommandError::BadAmount, arguments[at]);
  command->kind = CommandKind::AfterQuiet;
  command->processId = program.processId;
  command->processName = program.processName;
  const bool computer = !WaitsOnProgram(*command);
  command->cpuPercent = computer ? kComputerCpuPercent : kProgramCpuPercent;
  command->bytesPerSecond = computer ? kComputerBytesPerSecond : kProgramBytesPerSecond;
  const std::wstring_view traffic = computer ? L"network" : L"io";
  bool cpuGiven = false, trafficGiven = false;
  std::wstring_view off;
  for (std::size_t i = at + 1; i < arguments.size(); i += 2) {
    const std::wstring name = Folded(arguments[i]);
    const bool cpu = name == L"cpu";
    if (!cpu && name != traffic) return Wrong(CommandError::UnknownWord, arguments[i]);
    bool& given = cpu ? cpuGiven : trafficGiven;
    if (given) return Wrong(CommandError::ExtraWord, arguments[i]);
    given = true;
    if (i + 1 == arguments.size()) return Wrong(CommandError::MissingValue, arguments[i]);
    const std::wstring value = Folded(arguments[i + 1]);
    double& floor = cpu ? command->cpuPercent : command->bytesPerSecond;
    if (value == L"off") {
      floor = 0;
      off = arguments[i + 1];
      continue;
    }
    const std::optional<double> read = cpu ? CpuFloorOf(value) : RateFloorOf(value);
    if (!read)
      return Wrong(cpu ? CommandError::BadPercent : CommandError::BadRate, arguments[i + 1]);
    floor = *read;
  }
  if (command->cpuPercent == 0 && command->bytesPerSecond == 0) {
    return Wrong(CommandError::NothingMeasured, off);
  }
  return {.command = *command};
}

}  // namespace

bool CommandHolds(const Command& command) {
  switch (command.kind) {
    case CommandKind::Countdown:
    case CommandKind::AfterIdle: return IsAction(command.action) && HoldsAmount(command);
    case CommandKind::AtTime:
      return IsAction(command.action) && command.hour >= 1 && command.hour <= 12 &&
             command.minute >= 0 && command.minute <= 59;
    case CommandKind::AfterProcess: return IsAction(command.action) && HoldsProgram(command);
    case CommandKind::AfterQuiet:
      return IsAction(command.action) && HoldsAmount(command) &&
             (!WaitsOnProgram(command) || HoldsProgram(command)) &&
             (command.cpuPercent == 0 || IsCpuFloor(command.cpuPercent)) &&
             (command.bytesPerSecond == 0 || IsRateFloor(command.bytesPerSecond)) &&
             (command.cpuPercent != 0 || command.bytesPerSecond != 0);
    case CommandKind::Show:
    case CommandKind::Cancel:
    case CommandKind::Help:
    case CommandKind::Status:
    case CommandKind::Resident: return true;
  }
  return false;
}

bool IsProcessName(std::wstring_view name) {
  constexpr std::wstring_view kExe = L".exe";
  if (name.size() <= kExe.size() || name.size() > kLongestProcessName) return false;
  for (wchar_t c : name) {
    if (c < L' ' || std::wstring_view(L"\\/:*?\"<>|").find(c) != std::wstring_view::npos) {
      return false;
    }
  }
  return Folded(name.substr(name.size() - kExe.size())) == kExe;
}

bool IsCpuFloor(double percent) {
  return percent >= kLeastCpuPercent && percent <= kMostCpuPercent && InTenths(percent);
}

bool IsRateFloor(double bytesPerSecond) {
  return bytesPerSecond >= kLeastBytesPerSecond && bytesPerSecond <= kMostBytesPerSecond &&
         (bytesPerSecond == std::round(bytesPerSecond) || InTenths(bytesPerSecond / 1024));
}

bool WaitsOnProgram(const Command& command) {
  return (command.kind == CommandKind::AfterProcess || command.kind == CommandKind::AfterQuiet) &&
         (command.processId != 0 || !command.processName.empty());
}

std::string_view ActionWord(int32_t action) {
  if (!IsAction(action)) return {};
  return kActions[static_cast<std::size_t>(action - kFirstAction)].word;
}

std::vector<std::wstring> SplitCommandLine(std::wstring_view line) {
  std::vector<std::wstring> words;
  std::size_t at = 0;
  // The program's name: up to the closing quote when it starts with one, else up to a blank;
  // backslashes mean nothing in it.
  std::wstring name;
  if (at < line.size() && line[at] == L'"') {
    ++at;
    while (at < line.size() && line[at] != L'"') name += line[at++];
    if (at < line.size()) ++at;
  } else {
    while (at < line.size() && !IsBlank(line[at])) name += line[at++];
  }
  words.push_back(std::move(name));
  for (;;) {
    while (at < line.size() && IsBlank(line[at])) ++at;
    if (at >= line.size()) break;
    std::wstring word;
    bool quoted = false;
    while (at < line.size() && (quoted || !IsBlank(line[at]))) {
      std::size_t backslashes = 0;
      while (at < line.size() && line[at] == L'\\') {
        ++backslashes;
        ++at;
      }
      if (at < line.size() && line[at] == L'"') {
        // 2n backslashes and a quote: n backslashes and the quote opens or closes; 2n + 1: n
        // backslashes and a quote of the word's own.
        word.append(backslashes / 2, L'\\');
        if (backslashes % 2 == 1) {
          word += L'"';
        } else if (quoted && at + 1 < line.size() && line[at + 1] == L'"') {
          // "" inside quotes is a quote of the word's own, and ends the quoted part.
          word += L'"';
          quoted = false;
          ++at;
        } else {
          quoted = !quoted;
        }
        ++at;
      } else {
        word.append(backslashes, L'\\');
        if (at < line.size() && (quoted || !IsBlank(line[at]))) word += line[at++];
      }
    }
    words.push_back(std::move(word));
  }
  return words;
}

ParsedCommand ParseCommand(const std::vector<std::wstring>& arguments) {
  if (arguments.empty()) return {};
  const std::wstring first = Folded(arguments[0]);
  auto alone = [&](Command command) {
    if (arguments.size() > 1) return Wrong(CommandError::ExtraWord, arguments[1]);
    return ParsedCommand{.command = command};
  };
  if (first == L"help" || first == L"/?" || first == L"-h" || first == L"--help") {
    return alone({.kind = CommandKind::Help});
  }
  if (first == L"cancel") return alone({.kind = CommandKind::Cancel});
  if (first == L"status") return alone({.kind = CommandKind::Status});
  if (arguments[0] == kResidentSwitch) return alone({.kind = CommandKind::Resident});
  const std::optional<int32_t> action = ActionOf(first);
  if (!action) return Wrong(CommandError::UnknownWord, arguments[0]);
  if (arguments.size() < 2) return Wrong(CommandError::MissingValue, arguments[0]);
  const std::wstring mode = Folded(arguments[1]);
  if (mode != L"in" && mode != L"at" && mode != L"after") {
    return Wrong(CommandError::UnknownWord, arguments[1]);
  }
  if (arguments.size() < 3) return Wrong(CommandError::MissingValue, arguments[1]);
  std::size_t next = 3;
  std::optional<Command> command;
  CommandError error = CommandError::None;
  if (mode == L"in") {
    command = CountdownOf(*action, Folded(arguments[2]));
    error = CommandError::BadAmount;
  } else if (mode == L"at") {
    command = AtTimeOf(*action, Folded(arguments[2]));
    error = CommandError::BadTime;
  } else if (Folded(arguments[2]) == L"idle") {
    if (arguments.size() < 4) return Wrong(CommandError::MissingValue, arguments[2]);
    next = 4;
    command = CountdownOf(*action, Folded(arguments[3]));
    if (command) command->kind = CommandKind::AfterIdle;
    error = CommandError::BadAmount;
  } else if (Folded(arguments[2]) == L"quiet") {
    return QuietOf(*action, {}, arguments, 3);
  } else if (arguments.size() > 3 && Folded(arguments[3]) == L"quiet") {
    const std::optional<Command> program =
        AfterProcessOf(*action, arguments[2], Folded(arguments[2]));
    if (!program) return Wrong(CommandError::BadProcess, arguments[2]);
    return QuietOf(*action, *program, arguments, 4);
  } else {
    command = AfterProcessOf(*action, arguments[2], Folded(arguments[2]));
    error = CommandError::BadProcess;
  }
  if (!command) return Wrong(error, arguments[next - 1]);
  if (arguments.size() > next) return Wrong(CommandError::ExtraWord, arguments[next]);
  return {.command = *command};
}

ParsedCommand ParseCommandLine(std::wstring_view line) {
  std::vector<std::wstring> words = SplitCommandLine(line);
  words.erase(words.begin());
  return ParseCommand(words);
}

}  // namespace tamrivo
