#include "app/triggers.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "app/command.h"
#include "app/fields.h"
#include "app/forms/main_window.h"
#include "app/scheduler.h"
#include "services/activity.h"
#include "services/convert.h"
#include "services/quiet_line.h"
#include "services/text.h"
#include "system/activity_counters.h"
#include "system/processes.h"
#include "system/schedule_clock.h"
#include "system/watching.h"
#include "ui/base/text_encoding.h"

namespace tamrivo {
namespace {

// The trigger that runs: what the line and `status` name, and the last counters read.
struct CurrentTrigger {
  TriggerWait wait;
  uint32_t processId = 0;
  std::wstring processName;
  bool onProgram = false;
  ComputerActivity computer;
  NetworkReader network;
  ProgramActivity program;
};
std::optional<CurrentTrigger> g_trigger;

bool ByName(const CurrentTrigger& trigger) { return trigger.onProgram && trigger.processId == 0; }

ProgramCounters WatchedCounters(int64_t at) {
  ProgramCounters counters{.at = at};
  if (const HeldProcesses* watched = WatchedProcesses()) {
    for (std::size_t i = 0; i < watched->size(); ++i) {
      if (std::optional<ProcessCounters> process = ReadProcessCounters(watched->handle(i))) {
        counters.processes.push_back(*process);
      }
    }
  }
  return counters;
}

// A measure that is off is not read: it costs nothing.
std::optional<ActivityRates> Sample(CurrentTrigger& trigger) {
  const int64_t at = ScheduleNow();
  if (trigger.onProgram) return trigger.program.Sample(WatchedCounters(at));
  const QuietFloors& floors = trigger.wait.floors;
  return trigger.computer.Sample(
      {.at = at,
       .cpu = floors.cpuPercent > 0 ? ReadCpuTimes() : std::optional<CpuTimes>(CpuTimes{}),
       .network = floors.bytesPerSecond > 0 ? trigger.network.Read()
                                            : std::optional<std::vector<InterfaceBytes>>({})});
}

// An amount in the largest unit that gives a whole number: 30 分钟, 90 秒.
struct InUnit {
  int64_t unit;  // seconds
  const char* name;
};
InUnit UnitOf(int64_t seconds) {
  if (seconds % 3600 == 0) return {3600, " 小时"};
  if (seconds % 60 == 0) return {60, " 分钟"};
  return {1, " 秒"};
}

OwnedText Whole(int64_t value) { return ToText(static_cast<double>(value)); }

// 等待 2 个 render.exe 结束; 等待 render.exe 结束 for one given by id.
OwnedText ProgramsLine(const CurrentTrigger& trigger) {
  const OwnedText program = trigger.processName.empty()
                                ? ConcatTexts({"进程 ", Whole(trigger.processId)})
                                : GbkFromWide(trigger.processName);
  if (!ByName(trigger)) return ConcatTexts({"等待 ", program, " 结束"});
  return ConcatTexts({"等待 ", Whole(WatchedProcessesRunning()), " 个 ", program, " 结束"});
}

// 等待 30 分钟无操作：已 4 分, or 已 40 秒 in the first minute.
OwnedText IdleLine(const CurrentTrigger& trigger, int64_t idleMs) {
  const int64_t seconds = trigger.wait.idleFor / 1000;
  const InUnit unit = UnitOf(seconds);
  const int64_t idle = std::max<int64_t>(0, idleMs / 1000);
  return ConcatTexts({"等待 ", Whole(seconds / unit.unit), unit.name, "无操作：已 ",
                      idle < 60 ? Whole(idle) : Whole(idle / 60), idle < 60 ? " 秒" : " 分"});
}

}  // namespace

CommandAnswer PrepareTrigger(const Command& command, std::optional<PreparedTrigger>& prepared) {
  const double seconds = command.amount * command.unit;
  const int64_t amount = static_cast<int64_t>(std::llround(seconds * 1000));
  PreparedTrigger trigger;
  switch (command.kind) {
    case CommandKind::AfterIdle:
      trigger.wait = {.event = TriggerWait::Event::Idle, .idleFor = amount};
      prepared = std::move(trigger);
      return CommandAnswer::Done;
    case CommandKind::AfterQuiet:
      trigger.wait = {
          .event = TriggerWait::Event::Quiet,
          .idleFor = amount,
          .floors = {.cpuPercent = command.cpuPercent, .bytesPerSecond = command.bytesPerSecond}};
      trigger.onProgram = WaitsOnProgram(command);
      if (!trigger.onProgram) {
        prepared = std::move(trigger);
        return CommandAnswer::Done;
      }
      break;
    default:
      trigger.wait = {.event = TriggerWait::Event::ProcessEnd};
      trigger.onProgram = true;
      break;
  }
  trigger.wait.byName = command.processId == 0;
  // This Tamrivo opens the programs itself, with its own rights, and the whole watch is set up
  // before anything changes. A program that has ended since the start looked has ended, and
  // the watch says so at once.
  TriggerPrograms programs = OpenTriggerPrograms(command);
  if (programs.error == CommandError::OnTamrivo) return CommandAnswer::OnTamrivo;
  if (programs.error == CommandError::MayNotWait) return CommandAnswer::MayNotWait;
  trigger.watch =
      SetUpWatch(std::move(programs.processes), TriggerProgramsEnded, TriggerProgramEnded);
  if (!trigger.watch) return CommandAnswer::Failed;
  trigger.processId = command.processId;
  trigger.processName = command.processId ? ProcessName(command.processId).value_or(std::wstring())
                                          : command.processName;
  prepared = std::move(trigger);
  return CommandAnswer::Done;
}

void InstallTrigger(PreparedTrigger& prepared) {
  g_trigger.emplace();
  g_trigger->wait = prepared.wait;
  g_trigger->processId = prepared.processId;
  g_trigger->processName = prepared.processName;
  g_trigger->onProgram = prepared.onProgram;
}

void StartTriggerWatch(PreparedTrigger& prepared) {
  if (prepared.watch) StartWatch(std::move(*prepared.watch));
  // The base of the first sample: the counters as the trigger starts.
  if (g_trigger && g_trigger->wait.event == TriggerWait::Event::Quiet) Sample(*g_trigger);
}

void EndTrigger() {
  StopWatchingProcesses();
  g_trigger.reset();
}

std::optional<ActivityRates> MeasureTrigger() {
  if (!g_trigger) return std::nullopt;
  return Sample(*g_trigger);
}

// Programs of the name that run now and are not watched yet: those that started since the
// watch began. Each is opened on its own: one that Tamrivo may not wait on is not waited for,
// and the others of the name are waited for all the same.
bool WatchProgramsAgain() {
  if (!g_trigger || !ByName(*g_trigger)) return false;
  const HeldProcesses* watched = WatchedProcesses();
  if (!watched) return false;
  std::vector<uint32_t> known;
  for (std::size_t i = 0; i < watched->size(); ++i) known.push_back(watched->id(i));
  bool watching = false;
  for (uint32_t id : ProcessesNamed(g_trigger->processName)) {
    if (std::find(known.begin(), known.end(), id) != known.end()) continue;
    OpenedProcesses opened = OpenForWait({id});
    if (opened.right == WaitRight::Granted && WatchAlso(std::move(opened.processes))) {
      watching = true;
    }
  }
  return watching;
}

bool SomeoneWatchingNow() { return SomeoneWatching().value_or(false); }

void ShowWaitingLine(const Schedules& schedules, int64_t now) {
  if (!g_trigger) return;
  OwnedText line;
  switch (g_trigger->wait.event) {
    case TriggerWait::Event::ProcessEnd: line = ProgramsLine(*g_trigger); break;
    case TriggerWait::Event::Idle:
      line = IdleLine(*g_trigger, now - schedules.WaitingSince());
      break;
    case TriggerWait::Event::Quiet: {
      const QuietSamples& samples = schedules.Samples();
      const QuietFloors& floors = g_trigger->wait.floors;
      line = QuietLineText(g_trigger->wait.idleFor, samples.QuietFor(floors), floors,
                           samples.Empty()
                               ? std::nullopt
                               : std::optional(samples.Average(now - g_trigger->wait.idleFor)));
      break;
    }
  }
  // Written each second while an idle or quiet trigger waits: only a change is painted.
  WriteRemainingLine(line.c_str());
}

ScheduleReport ReportWaitingTrigger(const Schedules& schedules, int64_t now, int32_t action) {
  ScheduleReport report{.action = action};
  if (!g_trigger) return report;
  report.processId = g_trigger->processId;
  report.processName = g_trigger->processName;
  // A program given by id is named by its id alone while its end is awaited.
  const bool countsRunning =
      ByName(*g_trigger) || g_trigger->wait.event == TriggerWait::Event::Quiet;
  if (g_trigger->onProgram && countsRunning) report.running = WatchedProcessesRunning();
  switch (g_trigger->wait.event) {
    case TriggerWait::Event::ProcessEnd: report.awaits = Awaited::ProcessEnd; break;
    case TriggerWait::Event::Idle:
      report.awaits = Awaited::Idle;
      report.idleSeconds = g_trigger->wait.idleFor / 1000;
      break;
    case TriggerWait::Event::Quiet: {
      const QuietSamples& samples = schedules.Samples();
      const ActivityRates average = samples.Average(now - g_trigger->wait.idleFor);
      const QuietFloors& floors = g_trigger->wait.floors;
      report.awaits = Awaited::Quiet;
      report.quietSeconds = g_trigger->wait.idleFor / 1000;
      report.cpuPercent = floors.cpuPercent;
      report.bytesPerSecond = floors.bytesPerSecond;
      report.measured = !samples.Empty();
      report.cpuNow = floors.cpuPercent > 0 ? average.cpuPercent : 0;
      report.bytesNow = floors.bytesPerSecond > 0 ? average.bytesPerSecond : 0;
      report.quietFor = samples.QuietFor(floors) / 1000;
      break;
    }
  }
  return report;
}

}  // namespace tamrivo
