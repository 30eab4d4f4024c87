// MainWindow as a whole: its themed look, its clock line, its close request, its tray icon
// and the Exit item of the tray menu. Closing the window hides it into the tray; only Exit
// ends the program.
#include "app/main_window_events.h"

#include <string>

#include "app/command.h"
#include "app/forms/main_window.h"
#include "app/handlers.h"
#include "services/datetime.h"
#include "system/resources.h"
#include "system/window_station.h"
#include "ui/engine/message_loop.h"
#include "ui/engine/window.h"
#include "ui/look/visual_style.h"
#include "ui/shell/process.h"
#include "ui/shell/single_instance.h"
#include "ui/shell/tray.h"
#include "ui/shell/words.h"

namespace tamrivo {

namespace {

// The session's Tamrivo: MainWindow, which takes commands once it is loaded.
int32_t RunTamrivo() {
  InitializeRuntime();
  LoadStartWindow(MainWindow);
  ReceiveCommands(MainWindow, ApplyCommand);
  RunMessageLoop();
  return 0;
}

// What a start that handed its command over says, and the code it ends with.
int32_t EndHandOver(const Command& command, const HandOverOutcome& outcome) {
  switch (outcome.result) {
    case HandOverResult::Done:
      if (command.kind == CommandKind::Status) {
        const std::wstring lines = StatusLines(outcome.reports);
        SayWords(WordStream::Output, std::wstring_view(lines), kInformationIcon);
      }
      return kCommandDone;
    case HandOverResult::NothingToDo:
    case HandOverResult::NoTamrivo:
      if (command.kind == CommandKind::Status)
        SayWords(WordStream::Output, "none", kInformationIcon);
      return kNothingToDo;
    case HandOverResult::Unreachable:
      SayWords(WordStream::Error, "Tamrivo 正在运行，但没有及时应答。", kWarningIcon);
      return kUnreachable;
    case HandOverResult::Denied:
      SayWords(WordStream::Error, "Tamrivo 正以管理员身份运行：请也以管理员身份启动本程序。",
               kWarningIcon);
      return kUnreachable;
    case HandOverResult::MayNotWait:
    case HandOverResult::OnTamrivo: {
      const CommandError error = outcome.result == HandOverResult::MayNotWait
                                     ? CommandError::MayNotWait
                                     : CommandError::OnTamrivo;
      const OwnedText message = WrongCommandLineMessage(ProcessRefusal(command, error));
      SayWords(WordStream::Error, message.get(), kWarningIcon);
      return kWrongCommandLine;
    }
    case HandOverResult::Failed:
      SayWords(WordStream::Error, "Tamrivo 无法等待这些程序结束：正在运行的定时没有改变。",
               kWarningIcon);
      return kUnreachable;
  }
  return kUnreachable;
}

}  // namespace

// Where no one can see the windows, nothing starts: a schedule's last warning would show on a
// desktop that nobody sees, and then the action would come unwarned. Then the command line: a
// wrong one or a request for help is answered here. A bare start is the session's Tamrivo
// unless one runs, which it then shows; every other command goes to the Tamrivo that runs, and
// a schedule starts one when none does. So a start with a command always ends, as a script
// that waits for it needs.
int32_t ProgramMain() {
  if (!WindowStationVisible()) {
    SayWords(WordStream::Error,
             "Tamrivo 只在有人看得见的桌面上运行：这里没有人能看到关机前的警告。", kWarningIcon);
    return kNoOneToWarn;
  }
  // A trigger's programs stay open until this start ends, after the hand-over: no id it
  // checked can come to name another program before the running Tamrivo has opened it.
  const CheckedCommand checked = WithProcessesChecked(ParseCommandLine(ProcessCommandLine()));
  const ParsedCommand& parsed = checked.parsed;
  if (!parsed.ok()) {
    const OwnedText message = WrongCommandLineMessage(parsed);
    SayWords(WordStream::Error, message.get(), kWarningIcon);
    return kWrongCommandLine;
  }
  const Command& command = parsed.command;
  switch (command.kind) {
    case CommandKind::Help:
      SayWords(WordStream::Output, CommandUsage(), kInformationIcon);
      return kCommandDone;
    case CommandKind::Resident:
      // Started by a start with a schedule; another start's may have come first, and the start
      // hands its command to that one.
      return ClaimSessionInstance() == InstanceClaim::Another ? kCommandDone : RunTamrivo();
    case CommandKind::Show:
      // The Tamrivo that runs shows itself. One that ends before it takes the command leaves
      // the name to this start; a program that holds the name is no Tamrivo.
      for (int32_t tries = 0; tries < 2; ++tries) {
        if (ClaimSessionInstance() != InstanceClaim::Another) return RunTamrivo();
        const HandOverOutcome outcome = HandCommandOver(command, false);
        if (outcome.result != HandOverResult::NoTamrivo) return EndHandOver(command, outcome);
      }
      return RunTamrivo();
    case CommandKind::Countdown:
    case CommandKind::AtTime:
    case CommandKind::AfterProcess:
    case CommandKind::AfterIdle:
    case CommandKind::AfterQuiet: return EndHandOver(command, HandCommandOver(command, true));
    case CommandKind::Cancel:
    case CommandKind::Status: return EndHandOver(command, HandCommandOver(command, false));
  }
  return kWrongCommandLine;
}

// Before the first show, so the window never appears in the classic look. The look stays on
// for every later window: AboutWindow, message boxes.
void MainWindowCreated() { SetVisualStyle(kBlueColourSet); }

void ClockTick() {
  OwnedText now = FormatDateTime(CurrentDateTime());
  SetControlProperty(MainWindow, NowEdit, kText, now.c_str());
  TriggerTick();
}

bool CloseRequested() {
  ShowMessage("程序将会缩小到托盘\r\n要退出请在托盘图标处右键选择", kInformationIcon);
  // Without an icon in the tray a hidden window could never be shown or ended again.
  if (SetTrayIcon(MainWindow, TrayIconBytes(), "Tamrivo")) {
    SetControlProperty(MainWindow, kVisible, false);
  }
  return false;
}

void TrayNotified(int32_t type) {
  if (type == kTrayDoubleClick) {
    SetControlProperty(MainWindow, kVisible, true);
  } else if (type == kTrayMenuRequest) {
    PopUpTrayMenu(MainWindow, TrayMenu);
  }
}

void ExitSelected() { RequestDestroy(MainWindow); }

}  // namespace tamrivo
