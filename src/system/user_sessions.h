// The computer's sessions, read from Windows' terminal services. wtsapi32 is loaded at the
// first read, not at start-up: only a due action asks.
#pragma once

#include "services/sessions.h"
#include "system/scoped_calls.h"

namespace tamrivo {

// The sessions as they are now; not known when any call fails (as under Wine).
Sessions ReadSessions();

// Where ReadSessions reads from. The program always reads Windows; tests install a reader that
// shows the sessions they need, and the scope object puts the previous one back.
using SessionReader = Sessions (*)();
SessionReader WindowsSessionReader();
SessionReader SetSessionReader(SessionReader reader);

using ScopedSessionReader = ScopedCalls<SessionReader, SetSessionReader>;

}  // namespace tamrivo
