// The Windows calls that tell whether someone is plainly watching the screen, as one
// replaceable table. The program always uses the real functions; tests install stand-ins for
// states that cannot be made here (a presentation, a full-screen game, a video that keeps the
// display on, a call that fails), and the scope object puts the previous table back.
#pragma once

#include <windows.h>

#include <powrprof.h>
#include <shellapi.h>

#include "system/scoped_calls.h"

namespace tamrivo {

// Both are loaded at the first call (shell32's and powrprof's): the real table holds
// functions that load them.
struct WatchingCalls {
  HRESULT(WINAPI* shQueryUserNotificationState)(QUERY_USER_NOTIFICATION_STATE* state);
  // Returns an NTSTATUS, which is a LONG: 0 is success.
  LONG(WINAPI* callNtPowerInformation)
  (POWER_INFORMATION_LEVEL level, PVOID input, ULONG inputLength, PVOID output, ULONG outputLength);
};

// The real Windows functions.
WatchingCalls RealWatchingCalls();

// The table in use.
const WatchingCalls& CurrentWatchingCalls();

// Installs a table and returns the one it replaces.
WatchingCalls SetWatchingCalls(const WatchingCalls& calls);

// Installs a table for the lifetime of the object.
using ScopedWatchingCalls = ScopedCalls<WatchingCalls, SetWatchingCalls>;

}  // namespace tamrivo
