// The Windows calls that open a process for a wait and register the system's wait on it, as
// one replaceable table. The program always uses the real functions; tests install stand-ins
// for what cannot be caused for real here (a process this program may not open, a wait the
// system will not register), and the scope object puts the previous table back.
#pragma once

#include <windows.h>

#include "system/scoped_calls.h"

namespace tamrivo {

struct ProcessCalls {
  HANDLE(WINAPI* openProcess)(DWORD access, BOOL inherit, DWORD id);
  BOOL(WINAPI* registerWaitForSingleObject)
  (PHANDLE wait, HANDLE object, WAITORTIMERCALLBACK callback, PVOID context, ULONG milliseconds,
   ULONG flags);
};

// The real Windows functions.
ProcessCalls RealProcessCalls();

// The table in use.
const ProcessCalls& CurrentProcessCalls();

// Installs a table and returns the one it replaces.
ProcessCalls SetProcessCalls(const ProcessCalls& calls);

// Installs a table for the lifetime of the object.
using ScopedProcessCalls = ScopedCalls<ProcessCalls, SetProcessCalls>;

}  // namespace tamrivo
