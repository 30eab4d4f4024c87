// The computer's sessions as Tamrivo reads them, and whether a forced action would end the
// work of another user who is at the computer now. No Win32 here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tamrivo {

struct Session {
  uint32_t id = 0;
  bool active = false;  // someone is at it: at the console, or connected from afar
  std::wstring user;    // empty: nobody is logged on to it (the log-on screen, services)
  std::wstring domain;
  friend bool operator==(const Session&, const Session&) = default;
};

// What a read of the sessions found. When the read failed, no session is known.
struct Sessions {
  bool known = false;
  uint32_t own = 0;  // the session that Tamrivo runs in
  std::vector<Session> sessions;
  friend bool operator==(const Sessions&, const Sessions&) = default;
};

// Another user is at the computer: a session other than ours, with a user other than ours
// logged on, is active. Our own session being disconnected or locked holds nothing, and
// neither does the same user's other session: they asked for the action.
bool AnotherUserActive(const Sessions& sessions);

}  // namespace tamrivo
