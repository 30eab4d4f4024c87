// The Windows calls that read the counters of a trigger that waits for quiet, as one
// replaceable table. The program always uses the real functions; tests install stand-ins for
// what cannot be caused for real here (an interface table of their choosing, a call that
// fails), and the scope object puts the previous table back.
#pragma once

#include <winsock2.h>
#include <windows.h>

// The IP helper's types need the IP definitions before them.
#include <ws2ipdef.h>

#include <iphlpapi.h>

#include "system/scoped_calls.h"

namespace tamrivo {

struct ActivityCalls {
  BOOL(WINAPI* getSystemTimes)(PFILETIME idle, PFILETIME kernel, PFILETIME user);
  // iphlpapi's, loaded at the first call: the real table holds functions that load it.
  DWORD(WINAPI* getIfTable2)(PMIB_IF_TABLE2* table);
  void(WINAPI* freeMibTable)(PVOID memory);
  DWORD(WINAPI* getIfEntry2)(PMIB_IF_ROW2 row);
  BOOL(WINAPI* getProcessTimes)
  (HANDLE process, LPFILETIME created, LPFILETIME exited, LPFILETIME kernel, LPFILETIME user);
  BOOL(WINAPI* getProcessIoCounters)(HANDLE process, PIO_COUNTERS counters);
};

// The real Windows functions.
ActivityCalls RealActivityCalls();

// The table in use.
const ActivityCalls& CurrentActivityCalls();

// Installs a table and returns the one it replaces.
ActivityCalls SetActivityCalls(const ActivityCalls& calls);

// Installs a table for the lifetime of the object.
using ScopedActivityCalls = ScopedCalls<ActivityCalls, SetActivityCalls>;

}  // namespace tamrivo
