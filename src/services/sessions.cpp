/*
 * Decides from a read of the sessions whether someone other than our own user is active at the
 * computer, matching user and domain names letter by letter without regard to case.
 */
#include "services/sessions.h"

#include <algorithm>
#include <cwctype>

namespace tamrivo {
namespace {

// Windows compares user and domain names without regard to case.
bool SameName(const std::wstring& a, const std::wstring& b) {
  // The four-iterator form gives false for names of different lengths before any letter is
  // compared.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](wchar_t x, wchar_t y) {
    return std::towlower(static_cast<wint_t>(x)) == std::towlower(static_cast<wint_t>(y));
  });
}

}  // namespace

bool AnotherUserActive(const Sessions& sessions) {
  if (!sessions.known) return false;
  // When our session is missing from the list, no user counts as ours, so any other active
  // logged-on session makes the answer true.
  const auto own = std::find_if(sessions.sessions.begin(), sessions.sessions.end(),
                                [&](const Session& s) { return s.id == sessions.own; });
  return std::any_of(sessions.sessions.begin(), sessions.sessions.end(), [&](const Session& s) {
    if (s.id == sessions.own || !s.active || s.user.empty()) return false;
    const bool ourUser = own != sessions.sessions.end() && SameName(s.user, own->user) &&
                         SameName(s.domain, own->domain);
    return !ourUser;
  });
}

}  // namespace tamrivo
