#include "app/command.h"

#include <string>
#include <utility>

#include "app/fields.h"
#include "app/forms/about_window.h"
#include "app/forms/main_window.h"
#include "app/handlers.h"
#include "app/scheduler.h"
#include "system/processes.h"
#include "ui/base/text_encoding.h"
#include "ui/engine/window.h"

namespace tamrivo {
namespace {

// As a click on the radio: it is checked, the other cleared, and its rule enables its fields.
void ChooseMode(RadioButtonControl radio, void (*clicked)()) {
  SetControlProperty(MainWindow, CountdownRadio, kChecked, radio == CountdownRadio);
  SetControlProperty(MainWindow, AtTimeRadio, kChecked, radio == AtTimeRadio);
  clicked();
}

}  // namespace

CommandAnswer ApplyCommand(const Command& command, std::vector<ScheduleReport>& reports) {
  const auto doneIf = [](bool done) {
    return done ? CommandAnswer::Done : CommandAnswer::NothingToDo;
  };
  switch (command.kind) {
    case CommandKind::Show:
      SetControlProperty(MainWindow, kVisible, true);
      LoadWindow(MainWindow);  // to the front, restored when minimised
      if (IsWindowLoaded(AboutWindow)) LoadWindow(AboutWindow);
      return CommandAnswer::Done;
    case CommandKind::Help:
    case CommandKind::Resident: return CommandAnswer::Done;
    case CommandKind::Cancel: return doneIf(StopEverySchedule());
    case CommandKind::Status: reports = ReportSchedules(); return doneIf(!reports.empty());
    case CommandKind::Countdown:
      SelectItemValue(ActionCombo, command.action);
      ChooseMode(CountdownRadio, CountdownRadioClicked);
      WriteNumber(CountEdit, command.amount);
      SelectItemValue(UnitCombo, command.unit);
      break;
    case CommandKind::AtTime:
      SelectItemValue(ActionCombo, command.action);
      ChooseMode(AtTimeRadio, AtTimeRadioClicked);
      WriteNumber(HourEdit, command.hour);
      WriteNumber(MinuteEdit, command.minute);
      SelectItemValue(HalfDayCombo, command.afternoon ? kAfternoonItem : kMorningItem);
      break;
    case CommandKind::AfterProcess:
    case CommandKind::AfterIdle:
    case CommandKind::AfterQuiet: return StartTrigger(command);
  }
  StopEverySchedule();
  StartStopClicked();
  return CommandAnswer::Done;
}

TriggerPrograms OpenTriggerPrograms(const Command& command) {
  if (IsThisProgram(command.processId, command.processName)) return {CommandError::OnTamrivo};
  OpenedProcesses opened = OpenForWait(command.processId ? std::vector<uint32_t>{command.processId}
                                                         : ProcessesNamed(command.processName));
  switch (opened.right) {
    case WaitRight::Granted: return {CommandError::None, std::move(opened.processes)};
    case WaitRight::Denied: return {CommandError::MayNotWait};
    case WaitRight::NoSuchProcess: break;
  }
  return {CommandError::NoSuchProcess, std::move(opened.processes)};
}

CheckedCommand WithProcessesChecked(ParsedCommand parsed) {
  const Command& command = parsed.command;
  if (!parsed.ok() || !WaitsOnProgram(command)) return {std::move(parsed)};
  TriggerPrograms programs = OpenTriggerPrograms(command);
  if (programs.error != CommandError::None) return {ProcessRefusal(command, programs.error)};
  return {std::move(parsed), std::move(programs.processes)};
}

ParsedCommand ProcessRefusal(const Command& command, CommandError error) {
  const std::string digits = std::to_string(command.processId);
  return {
      .command = command,
      .error = error,
      .word = command.processId ? std::wstring(digits.begin(), digits.end()) : command.processName};
}

const char* CommandUsage() {
  return "用法：\r\n"
         "tamrivo.exe\t\t\t打开 Tamrivo，或显示已在运行的 Tamrivo\r\n"
         "tamrivo.exe 动作 in 时长\t倒计时：45s、90m、1.5h（只写数字即为秒）\r\n"
         "tamrivo.exe 动作 at 时:分\t于某一时刻，24 小时制；今天已过的时刻即为明天\r\n"
         "tamrivo.exe 动作 after 程序\t程序结束时：进程号，或文件名如 render.exe\r\n"
         "tamrivo.exe 动作 after idle 时长\t键盘和鼠标闲置该时长后\r\n"
         "tamrivo.exe 动作 after quiet 时长 [cpu 占用|off] [network 流量|off]\r\n"
         "\t\t\t\t电脑安静该时长后；默认 CPU 占用低于 10%、网络流量低于 100KB/s 即为安静\r\n"
         "tamrivo.exe 动作 after 程序 quiet 时长 [cpu 占用|off] [io 流量|off]\r\n"
         "\t\t\t\t程序安静该时长后；默认 CPU 占用低于单个处理器的 5%、读写低于 100KB/s 即为安静\r\n"
         "tamrivo.exe cancel\t\t停止所有正在运行的定时\r\n"
         "tamrivo.exe status\t\t列出正在运行的定时，每个一行\r\n"
         "tamrivo.exe help\t\t显示本说明（也可写 /? -h --help）\r\n"
         "\r\n"
         "动作：shutdown | restart | logoff | standby | hibernate\r\n"
         "　　　或 关机 | 重启 | 注销 | 休眠 | 冬眠\r\n"
         "占用：0.1 到 100 的百分数，如 5 或 2.5%\r\n"
         "流量：1B/s 到 1024MB/s，单位 B/s、KB/s 或 MB/s，如 100KB/s\r\n"
         "off：不看这一项；两项不能都是 off";
}

OwnedText WrongCommandLineMessage(const ParsedCommand& parsed) {
  const std::wstring wide(parsed.word.begin(), parsed.word.end());
  const OwnedText word = GbkFromWide(wide);
  const char* before = "命令行有误：无法识别“";
  const char* after = "”。";
  switch (parsed.error) {
    case CommandError::MissingValue:
      before = "命令行有误：“";
      after = "”后面缺少内容。";
      break;
    case CommandError::ExtraWord: before = "命令行有误：多余的“"; break;
    case CommandError::BadAmount:
      before = "命令行有误：时长“";
      after = "”无效，须在 1 秒到 2147483647 秒之间。";
      break;
    case CommandError::BadTime:
      before = "命令行有误：时刻“";
      after = "”无效，须在 00:00 到 23:59 之间。";
      break;
    case CommandError::BadProcess:
      before = "命令行有误：“";
      after = "”既不是进程号，也不是以 .exe 结尾的文件名。";
      break;
    case CommandError::NoSuchProcess: before = "命令行有误：没有正在运行的程序“"; break;
    case CommandError::MayNotWait:
      before = "命令行有误：Tamrivo 无权等待程序“";
      after = "”结束（它也许以管理员身份运行）。";
      break;
    case CommandError::OnTamrivo:
      before = "命令行有误：“";
      after = parsed.command.kind == CommandKind::AfterQuiet
                  ? "”是 Tamrivo 自己，Tamrivo 不等待自己安静下来。"
                  : "”是 Tamrivo 自己，Tamrivo 运行时它不会结束。";
      break;
    case CommandError::BadPercent:
      before = "命令行有误：CPU 占用“";
      after = "”无效，须在 0.1% 到 100% 之间，最多一位小数。";
      break;
    case CommandError::BadRate:
      before = "命令行有误：流量“";
      after = "”无效，须在 1B/s 到 1024MB/s 之间，并带单位 B/s、KB/s 或 MB/s，如 100KB/s。";
      break;
    case CommandError::NothingMeasured:
      before = "命令行有误：两项都是“";
      after = "”，没有可看的了：cpu 与 network（或 io）至少留一项。";
      break;
    case CommandError::UnknownWord:
    case CommandError::None: break;
  }
  return ConcatTexts({before, word, after, "\r\n\r\n", CommandUsage()});
}

}  // namespace tamrivo
