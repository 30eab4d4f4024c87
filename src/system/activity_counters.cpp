#include "system/activity_counters.h"

#include <memory>
#include <utility>

#include "system/activity_calls.h"
#include "system/system_library.h"

namespace tamrivo {
namespace {

// iphlpapi's functions that a read needs. The table and its freeing come together or not at
// all: a table that cannot be freed is not asked for.
struct IpHelper {
  decltype(&::GetIfTable2) getIfTable2 = nullptr;
  decltype(&::FreeMibTable) freeMibTable = nullptr;
  decltype(&::GetIfEntry2) getIfEntry2 = nullptr;
};

// Loaded at the first read of the network, not at the program's start: most schedules never
// read it, and the program imports no iphlpapi.
const IpHelper& IpHelperFunctions() {
  static const IpHelper functions = [] {
    IpHelper found{
        .getIfTable2 = SystemFunction<decltype(&::GetIfTable2)>(L"iphlpapi.dll", "GetIfTable2"),
        .freeMibTable = SystemFunction<decltype(&::FreeMibTable)>(L"iphlpapi.dll", "FreeMibTable"),
        .getIfEntry2 = SystemFunction<decltype(&::GetIfEntry2)>(L"iphlpapi.dll", "GetIfEntry2"),
    };
    if (!found.freeMibTable) found.getIfTable2 = nullptr;
    return found;
  }();
  return functions;
}

DWORD WINAPI LoadedGetIfTable2(PMIB_IF_TABLE2* table) {
  const auto function = IpHelperFunctions().getIfTable2;
  return function ? function(table) : ERROR_NOT_SUPPORTED;
}

void WINAPI LoadedFreeMibTable(PVOID memory) {
  // Only a table that the loaded GetIfTable2 gave is ever freed, so the function is there.
  if (const auto function = IpHelperFunctions().freeMibTable) function(memory);
}

DWORD WINAPI LoadedGetIfEntry2(PMIB_IF_ROW2 row) {
  const auto function = IpHelperFunctions().getIfEntry2;
  return function ? function(row) : ERROR_NOT_SUPPORTED;
}

ActivityCalls g_activityCalls = RealActivityCalls();

uint64_t Units(const FILETIME& time) {
  return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// The interface table, freed by the function of the table of calls that gave it.
class IfTable {
 public:
  explicit IfTable(const ActivityCalls& calls) : free_(calls.freeMibTable) {
    if (calls.getIfTable2(&table_) != NO_ERROR) table_ = nullptr;
  }
  ~IfTable() {
    if (table_) free_(table_);
  }
  IfTable(const IfTable&) = delete;
  IfTable& operator=(const IfTable&) = delete;

  const MIB_IF_TABLE2* get() const { return table_; }

 private:
  void(WINAPI* free_)(PVOID);
  PMIB_IF_TABLE2 table_ = nullptr;
};

// An interface whose bytes are the computer's own traffic: a physical adapter (not loopback,
// a tunnel or another software interface), not a filter stacked on one (it sees the same
// bytes again), and up.
bool CountsTraffic(const MIB_IF_ROW2& row) {
  return row.InterfaceAndOperStatusFlags.HardwareInterface &&
         !row.InterfaceAndOperStatusFlags.FilterInterface && row.OperStatus == IfOperStatusUp;
}

}  // namespace

ActivityCalls RealActivityCalls() {
  return ActivityCalls{
      .getSystemTimes = ::GetSystemTimes,
      .getIfTable2 = LoadedGetIfTable2,
      .freeMibTable = LoadedFreeMibTable,
      .getIfEntry2 = LoadedGetIfEntry2,
      .getProcessTimes = ::GetProcessTimes,
      .getProcessIoCounters = ::GetProcessIoCounters,
  };
}

const ActivityCalls& CurrentActivityCalls() { return g_activityCalls; }

ActivityCalls SetActivityCalls(const ActivityCalls& calls) {
  return std::exchange(g_activityCalls, calls);
}

std::optional<CpuTimes> ReadCpuTimes() {
  FILETIME idle{}, kernel{}, user{};
  if (!g_activityCalls.getSystemTimes(&idle, &kernel, &user)) return std::nullopt;
  return CpuTimes{.idle = Units(idle), .kernel = Units(kernel), .user = Units(user)};
}

std::optional<std::vector<InterfaceBytes>> NetworkReader::Read() {
  if (readsToList_ == 0) return List();
  std::vector<InterfaceBytes> interfaces;
  for (const uint64_t luid : listed_) {
    MIB_IF_ROW2 row{};
    row.InterfaceLuid.Value = luid;
    if (g_activityCalls.getIfEntry2(&row) != NO_ERROR || !CountsTraffic(row)) return List();
    interfaces.push_back({.luid = luid, .bytes = row.InOctets + row.OutOctets});
  }
  --readsToList_;
  return interfaces;
}

std::optional<std::vector<InterfaceBytes>> NetworkReader::List() {
  listed_.clear();
  readsToList_ = 0;
  const IfTable table(g_activityCalls);
  if (!table.get()) return std::nullopt;
  std::vector<InterfaceBytes> interfaces;
  for (ULONG i = 0; i < table.get()->NumEntries; ++i) {
    const MIB_IF_ROW2& row = table.get()->Table[i];
    if (!CountsTraffic(row)) continue;
    listed_.push_back(row.InterfaceLuid.Value);
    interfaces.push_back({.luid = row.InterfaceLuid.Value, .bytes = row.InOctets + row.OutOctets});
  }
  readsToList_ = kListEvery - 1;
  return interfaces;
}

// Under Wine 8 another process's times stop growing soon after its start and every process's I/O
// reads zero, so a program read from outside reads as quiet there; Windows counts both.
std::optional<ProcessCounters> ReadProcessCounters(void* process) {
  FILETIME created{}, exited{}, kernel{}, user{};
  if (!g_activityCalls.getProcessTimes(process, &created, &exited, &kernel, &user)) {
    return std::nullopt;
  }
  // Without an id the process cannot be told from another in the next reading.
  const DWORD id = GetProcessId(process);
  if (id == 0) return std::nullopt;
  ProcessCounters counters{.id = id, .created = Units(created), .cpu = Units(kernel) + Units(user)};
  IO_COUNTERS io{};
  if (g_activityCalls.getProcessIoCounters(process, &io)) {
    counters.io = io.ReadTransferCount + io.WriteTransferCount + io.OtherTransferCount;
  }
  return counters;
}

}  // namespace tamrivo
