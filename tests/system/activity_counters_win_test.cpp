// The counters a trigger reads once a second: which interfaces count and that their table is
// freed, when the table is listed and when each interface is read alone, what each failed call
// gives (stand-ins), and the real calls under Wine.
#include "system/activity_counters.h"

#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/suspended_process.h"
#include "system/activity_calls.h"
#include "system/processes.h"

namespace tamrivo {
namespace {

// What the stand-ins answer, and what they were given back.
struct FakeCounters {
  bool timesRead = true;
  FILETIME idle{}, kernel{}, user{};
  bool tableRead = true;
  std::vector<MIB_IF_ROW2> rows;
  std::vector<void*> given;  // the tables handed out
  std::vector<void*> freed;  // the tables freed
  bool entriesRead = true;
  std::vector<uint64_t> entries;  // the interfaces read alone, in turn
  bool processTimesRead = true;
  FILETIME created{}, processKernel{}, processUser{};
  bool ioRead = true;
  IO_COUNTERS io{};
};
FakeCounters* g_fake = nullptr;

FILETIME Time(uint64_t units) {
  return {.dwLowDateTime = static_cast<DWORD>(units),
          .dwHighDateTime = static_cast<DWORD>(units >> 32)};
}

BOOL WINAPI FakeGetSystemTimes(PFILETIME idle, PFILETIME kernel, PFILETIME user) {
  if (!g_fake->timesRead) return FALSE;
  *idle = g_fake->idle;
  *kernel = g_fake->kernel;
  *user = g_fake->user;
  return TRUE;
}

DWORD WINAPI FakeGetIfTable2(PMIB_IF_TABLE2* table) {
  if (!g_fake->tableRead) return ERROR_NOT_ENOUGH_MEMORY;
  const std::size_t size =
      offsetof(MIB_IF_TABLE2, Table) + (g_fake->rows.size() + 1) * sizeof(MIB_IF_ROW2);
  auto* made = static_cast<PMIB_IF_TABLE2>(std::calloc(1, size));
  made->NumEntries = static_cast<ULONG>(g_fake->rows.size());
  for (std::size_t i = 0; i < g_fake->rows.size(); ++i) made->Table[i] = g_fake->rows[i];
  g_fake->given.push_back(made);
  *table = made;
  return NO_ERROR;
}

void WINAPI FakeFreeMibTable(PVOID memory) {
  g_fake->freed.push_back(memory);
  std::free(memory);
}

DWORD WINAPI FakeGetIfEntry2(PMIB_IF_ROW2 row) {
  g_fake->entries.push_back(row->InterfaceLuid.Value);
  if (!g_fake->entriesRead) return ERROR_NOT_ENOUGH_MEMORY;
  for (const MIB_IF_ROW2& one : g_fake->rows) {
    if (one.InterfaceLuid.Value != row->InterfaceLuid.Value) continue;
    *row = one;
    return NO_ERROR;
  }
  return ERROR_FILE_NOT_FOUND;
}

BOOL WINAPI FakeGetProcessTimes(HANDLE, LPFILETIME created, LPFILETIME exited, LPFILETIME kernel,
                                LPFILETIME user) {
  if (!g_fake->processTimesRead) return FALSE;
  *created = g_fake->created;
  *exited = {};
  *kernel = g_fake->processKernel;
  *user = g_fake->processUser;
  return TRUE;
}

BOOL WINAPI FakeGetProcessIoCounters(HANDLE, PIO_COUNTERS counters) {
  if (!g_fake->ioRead) return FALSE;
  *counters = g_fake->io;
  return TRUE;
}

// The stand-ins in place of the real calls for the life of the object.
class StandIns {
 public:
  explicit StandIns(FakeCounters& fake)
      : calls_({.getSystemTimes = FakeGetSystemTimes,
                .getIfTable2 = FakeGetIfTable2,
                .freeMibTable = FakeFreeMibTable,
                .getIfEntry2 = FakeGetIfEntry2,
                .getProcessTimes = FakeGetProcessTimes,
                .getProcessIoCounters = FakeGetProcessIoCounters}) {
    g_fake = &fake;
  }
  ~StandIns() { g_fake = nullptr; }

 private:
  ScopedActivityCalls calls_;
};

MIB_IF_ROW2 Interface(uint64_t luid, bool hardware, bool filter, IF_OPER_STATUS status, uint64_t in,
                      uint64_t out) {
  MIB_IF_ROW2 row{};
  row.InterfaceLuid.Value = luid;
  row.InterfaceAndOperStatusFlags.HardwareInterface = hardware;
  row.InterfaceAndOperStatusFlags.FilterInterface = filter;
  row.OperStatus = status;
  row.InOctets = in;
  row.OutOctets = out;
  return row;
}

std::vector<std::pair<uint64_t, uint64_t>> Pairs(const std::vector<InterfaceBytes>& interfaces) {
  std::vector<std::pair<uint64_t, uint64_t>> pairs;
  for (const InterfaceBytes& one : interfaces) pairs.emplace_back(one.luid, one.bytes);
  return pairs;
}

// Only a physical adapter that is up counts: not loopback or a tunnel, not a filter stacked on
// an adapter (the same bytes again), not one that is down. The table is freed once, whatever
// it held.
TEST(ActivityCounters, NetworkBytesAreThoseOfHardwareInterfacesThatAreUpAndNoFilter) {
  FakeCounters fake;
  fake.rows = {
      Interface(1, true, false, IfOperStatusUp, 1'000, 24),          // eth0: counts
      Interface(2, false, false, IfOperStatusUp, 5'000, 5'000),      // loopback
      Interface(3, true, true, IfOperStatusUp, 1'000, 24),           // a filter on eth0
      Interface(4, true, false, IfOperStatusDown, 70, 0),            // unplugged
      Interface(5, true, false, IfOperStatusDormant, 70, 0),         // waiting to connect
      Interface(6, true, false, IfOperStatusLowerLayerDown, 70, 0),  // below it is down
      Interface(7, true, false, IfOperStatusUp, 0xFFFF'FFFF'0000ull, 0x10000),  // past 32 bits
      Interface(8, false, true, IfOperStatusUp, 9, 9),                          // a software filter
  };
  const StandIns standIns(fake);
  const std::optional<std::vector<InterfaceBytes>> read = NetworkReader().Read();
  ASSERT_TRUE(read.has_value());
  const std::vector<std::pair<uint64_t, uint64_t>> expected = {{1, 1'024},
                                                               {7, 0x1'0000'0000'0000ull}};
  EXPECT_EQ(Pairs(*read), expected);
  EXPECT_EQ(fake.freed, fake.given);
  ASSERT_EQ(fake.given.size(), 1u);

  fake.rows.clear();
  const std::optional<std::vector<InterfaceBytes>> none = NetworkReader().Read();
  ASSERT_TRUE(none.has_value()) << "no interface is a reading of none, not a failure";
  EXPECT_TRUE(none->empty());
  EXPECT_EQ(fake.freed, fake.given);
}

// Between listings of the whole table, each interface that counted at the last listing is read
// alone. The table is listed again every kListEvery reads, which counts an interface that came
// up since; and at once when a listed interface no longer counts or cannot be read.
TEST(ActivityCounters, BetweenListingsEachCountedInterfaceIsReadAlone) {
  FakeCounters fake;
  fake.rows = {
      Interface(1, true, false, IfOperStatusUp, 100, 0),   // eth0
      Interface(2, false, false, IfOperStatusUp, 50, 50),  // loopback
      Interface(3, true, false, IfOperStatusDown, 0, 0),   // Wi-Fi, not connected yet
      Interface(4, true, false, IfOperStatusUp, 1000, 0),  // a second adapter
  };
  const StandIns standIns(fake);
  using Read = std::vector<std::pair<uint64_t, uint64_t>>;
  NetworkReader reader;
  ASSERT_EQ(Pairs(reader.Read().value()), (Read{{1, 100}, {4, 1000}}));
  EXPECT_EQ(fake.given.size(), 1u);
  EXPECT_TRUE(fake.entries.empty());

  fake.rows[0].InOctets = 200;
  fake.rows[2].OperStatus = IfOperStatusUp;  // Wi-Fi connects
  fake.rows[2].InOctets = 7;
  for (int i = 1; i < NetworkReader::kListEvery; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(Pairs(reader.Read().value()), (Read{{1, 200}, {4, 1000}}));
  }
  EXPECT_EQ(fake.given.size(), 1u) << "listed again before its time";
  EXPECT_EQ(fake.entries.size(), 2u * (NetworkReader::kListEvery - 1));
  for (uint64_t luid : fake.entries) EXPECT_TRUE(luid == 1 || luid == 4) << luid;

  // The listing's turn: Wi-Fi counts from here on.
  ASSERT_EQ(Pairs(reader.Read().value()), (Read{{1, 200}, {3, 7}, {4, 1000}}));
  EXPECT_EQ(fake.given.size(), 2u);
  fake.entries.clear();
  ASSERT_EQ(Pairs(reader.Read().value()), (Read{{1, 200}, {3, 7}, {4, 1000}}));
  EXPECT_EQ(fake.entries, (std::vector<uint64_t>{1, 3, 4}));

  // Wi-Fi disconnects: listed at once, without it.
  fake.rows[2].OperStatus = IfOperStatusDown;
  ASSERT_EQ(Pairs(reader.Read().value()), (Read{{1, 200}, {4, 1000}}));
  EXPECT_EQ(fake.given.size(), 3u);

  // The second adapter is removed: its read fails, and the table is listed at once.
  fake.rows.pop_back();
  ASSERT_EQ(Pairs(reader.Read().value()), (Read{{1, 200}}));
  EXPECT_EQ(fake.given.size(), 4u);

  // A read that fails, then a table that cannot be read: nothing, until a listing answers.
  fake.entriesRead = false;
  fake.tableRead = false;
  EXPECT_FALSE(reader.Read().has_value());
  fake.entries.clear();
  EXPECT_FALSE(reader.Read().has_value());
  EXPECT_TRUE(fake.entries.empty()) << "read alone what no listing gave";
  fake.tableRead = true;
  fake.entriesRead = true;
  ASSERT_EQ(Pairs(reader.Read().value()), (Read{{1, 200}}));
  EXPECT_EQ(fake.freed, fake.given);
}

// What each reader gives when one of its calls fails: nothing, except that a process whose I/O
// cannot be read still gives its CPU time.
TEST(ActivityCounters, AFailedCallGivesNothingAndTheIoAloneCountsAsNone) {
  struct Row {
    const char* what;
    void (*fail)(FakeCounters&);
    bool cpu, network, process;
    uint64_t io;
  };
  const Row rows[] = {
      {"every call answers", [](FakeCounters&) {}, true, true, true, 600},
      {"the system's times", [](FakeCounters& f) { f.timesRead = false; }, false, true, true, 600},
      {"the interface table", [](FakeCounters& f) { f.tableRead = false; }, true, false, true, 600},
      {"the process's times", [](FakeCounters& f) { f.processTimesRead = false; }, true, true,
       false, 0},
      {"the process's I/O", [](FakeCounters& f) { f.ioRead = false; }, true, true, true, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    FakeCounters fake;
    // Values past 32 bits, so that a lost high half shows.
    fake.idle = Time(0x2'0000'0001ull);
    fake.kernel = Time(0x3'0000'0002ull);
    fake.user = Time(0x1'0000'0003ull);
    fake.rows = {Interface(1, true, false, IfOperStatusUp, 10, 20)};
    fake.created = Time(0x01DC'0000'0000'0000ull);
    fake.processKernel = Time(0x1'0000'0000ull);
    fake.processUser = Time(5);
    fake.io = {.ReadTransferCount = 100, .WriteTransferCount = 200, .OtherTransferCount = 300};
    row.fail(fake);
    const StandIns standIns(fake);

    const std::optional<CpuTimes> cpu = ReadCpuTimes();
    ASSERT_EQ(cpu.has_value(), row.cpu);
    if (cpu) {
      EXPECT_EQ(cpu->idle, 0x2'0000'0001ull);
      EXPECT_EQ(cpu->kernel, 0x3'0000'0002ull);
      EXPECT_EQ(cpu->user, 0x1'0000'0003ull);
    }
    EXPECT_EQ(NetworkReader().Read().has_value(), row.network);
    EXPECT_EQ(fake.freed, fake.given) << "a table given is freed, and only that";

    const std::optional<ProcessCounters> process = ReadProcessCounters(GetCurrentProcess());
    ASSERT_EQ(process.has_value(), row.process);
    if (process) {
      EXPECT_EQ(process->id, GetCurrentProcessId());
      EXPECT_EQ(process->created, 0x01DC'0000'0000'0000ull);
      EXPECT_EQ(process->cpu, 0x1'0000'0005ull);
      EXPECT_EQ(process->io, row.io);
    }
  }
}

// Keeps one processor busy for about `milliseconds`.
void Spin(DWORD milliseconds) {
  const ULONGLONG until = GetTickCount64() + milliseconds;
  volatile uint64_t sink = 0;
  while (GetTickCount64() < until) sink = sink + 1;
}

// The real calls. Under Wine the system's times are real (kernel includes idle), eth0 is a
// hardware interface that is up and lo is not, and this process's own times are real. Its I/O
// reads zero: Wine 8 counts no process's I/O, this one's neither. Another process's times stop
// growing soon after it starts (a cmd.exe looping on a processor stood at 100 ms for seconds),
// so under Wine a program read from outside reads as quiet.
TEST(ActivityCounters, TheRealCallsReadTheComputerAndThisProcess) {
  const std::optional<CpuTimes> cpu = ReadCpuTimes();
  ASSERT_TRUE(cpu.has_value());
  EXPECT_GE(cpu->kernel, cpu->idle);

  EXPECT_EQ(GetModuleHandleW(L"iphlpapi.dll"), nullptr) << "loaded before any read";
  NetworkReader reader;
  const std::optional<std::vector<InterfaceBytes>> network = reader.Read();
  ASSERT_TRUE(network.has_value());
  EXPECT_NE(GetModuleHandleW(L"iphlpapi.dll"), nullptr);
  // Read again interface by interface: the same interfaces, none of them counting less.
  const std::optional<std::vector<InterfaceBytes>> again = reader.Read();
  ASSERT_TRUE(again.has_value());
  ASSERT_EQ(again->size(), network->size());
  for (std::size_t i = 0; i < network->size(); ++i) {
    EXPECT_EQ((*again)[i].luid, (*network)[i].luid);
    EXPECT_GE((*again)[i].bytes, (*network)[i].bytes);
  }
  for (const InterfaceBytes& one : *network) {
    std::printf("interface %016llx: %llu bytes\n", static_cast<unsigned long long>(one.luid),
                static_cast<unsigned long long>(one.bytes));
  }

  const std::optional<ProcessCounters> before = ReadProcessCounters(GetCurrentProcess());
  ASSERT_TRUE(before.has_value());
  EXPECT_EQ(before->id, GetCurrentProcessId());
  EXPECT_NE(before->created, 0u);
  Spin(300);
  const std::optional<ProcessCounters> after = ReadProcessCounters(GetCurrentProcess());
  ASSERT_TRUE(after.has_value());
  EXPECT_EQ(after->created, before->created);
  EXPECT_GE(after->cpu, before->cpu + 1'000'000) << "300 ms of work shows as 100 ms at least";
  std::printf("this process: cpu %llu, io %llu\n", static_cast<unsigned long long>(after->cpu),
              static_cast<unsigned long long>(after->io));
}

// A process held for a wait is held with the right to read its counters too.
TEST(ActivityCounters, AProcessHeldForAWaitGivesItsCounters) {
  wchar_t system[MAX_PATH] = {};
  GetSystemDirectoryW(system, MAX_PATH);
  const test::SuspendedProcess child(std::wstring(system) + L"\\cmd.exe");
  ASSERT_NE(child.id(), 0u);
  const OpenedProcesses opened = OpenForWait({child.id()});
  ASSERT_EQ(opened.processes.size(), 1u);
  const std::optional<ProcessCounters> counters = ReadProcessCounters(opened.processes.handle(0));
  ASSERT_TRUE(counters.has_value());
  EXPECT_EQ(counters->id, child.id());
  EXPECT_NE(counters->created, 0u);
}

}  // namespace
}  // namespace tamrivo
