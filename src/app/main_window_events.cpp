// MainWindow as a whole: its themed look, its clock line, its close request, its tray icon
// and the Exit item of the tray menu. Closing the window hides it into the tray; only Exit
// ends the program.
#include "app/main_window_events.h"

#include "app/command.h"
#include "app/forms/main_window.h"
#include "app/handlers.h"
#include "services/datetime.h"
#include "system/resources.h"
#include "ui/engine/message_loop.h"
#include "ui/engine/window.h"
#include "ui/look/visual_style.h"
#include "ui/shell/process.h"
#include "ui/shell/single_instance.h"
#include "ui/shell/tray.h"

namespace tamrivo {

// The command line first: a wrong one or a request for help is answered here, and a Tamrivo
// that runs already in this session gets the command instead of a second program starting.
int32_t ProgramMain() {
  const ParsedCommand parsed = ParseCommandLine(ProcessCommandLine());
  if (!parsed.ok()) {
    const OwnedText message = WrongCommandLineMessage(parsed);
    ShowMessage(message.get(), kWarningIcon, "Tamrivo");
    return kWrongCommandLine;
  }
  const Command& command = parsed.command;
  if (command.kind == CommandKind::Help) {
    ShowMessage(CommandUsage(), kInformationIcon, "Tamrivo");
    return kCommandDone;
  }
  if (!ClaimFirstInstance()) {
    switch (HandCommandOver(command, MainWindow)) {
      case HandOver::Done: return kCommandDone;
      case HandOver::NothingToCancel:
      case HandOver::NoAnswer: return kNothingToCancel;
      case HandOver::NoWindow: break;  // another program took the name: start as usual
    }
  }
  // No Tamrivo runs: nothing to cancel, and no window for it.
  if (command.kind == CommandKind::Cancel) return kNothingToCancel;
  InitializeRuntime();
  ReceiveCommands(MainWindow, ApplyCommand);
  LoadStartWindow(MainWindow);
  if (command.kind != CommandKind::Show) ApplyCommand(command);
  RunMessageLoop();
  return 0;
}

// Before the first show, so the window never appears in the classic look. The look stays on
// for every later window: AboutWindow, message boxes.
void MainWindowCreated() { SetVisualStyle(kBlueColourSet); }

void ClockTick() {
  OwnedText now = FormatDateTime(CurrentDateTime());
  SetControlProperty(MainWindow, NowEdit, kText, now.c_str());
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
