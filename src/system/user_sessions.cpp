#include "system/user_sessions.h"

#include <windows.h>
#include <wtsapi32.h>

#include <memory>
#include <optional>
#include <string>

namespace tamrivo {
namespace {

// The three functions of wtsapi32 that a read needs, or none when the system lacks them.
struct WtsFunctions {
  BOOL(WINAPI* enumerateSessions)(HANDLE, DWORD, DWORD, PWTS_SESSION_INFOW*, DWORD*) = nullptr;
  BOOL(WINAPI* querySessionInformation)
  (HANDLE, DWORD, WTS_INFO_CLASS, LPWSTR*, DWORD*) = nullptr;
  void(WINAPI* freeMemory)(void*) = nullptr;

  WtsFunctions() {
    // From the system folder only: never a wtsapi32.dll planted beside the program.
    HMODULE module = LoadLibraryExW(L"wtsapi32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!module) return;
    Find(module, "WTSEnumerateSessionsW", enumerateSessions);
    Find(module, "WTSQuerySessionInformationW", querySessionInformation);
    Find(module, "WTSFreeMemory", freeMemory);
    // All three or none: a read that cannot free what it was given does not start.
    if (!querySessionInformation || !freeMemory) enumerateSessions = nullptr;
  }

  template <typename Function>
  static void Find(HMODULE module, const char* name, Function& function) {
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  }
};

// Loaded at the first read and kept: the library stays for the process's lifetime.
const WtsFunctions& Wts() {
  static const WtsFunctions functions;
  return functions;
}

// What WTS hands out is freed with WTSFreeMemory, on every path.
struct WtsFree {
  void operator()(void* memory) const { Wts().freeMemory(memory); }
};
template <typename T>
using WtsMemory = std::unique_ptr<T, WtsFree>;

std::optional<std::wstring> QueryText(DWORD session, WTS_INFO_CLASS what) {
  LPWSTR raw = nullptr;
  DWORD bytes = 0;
  if (!Wts().querySessionInformation(WTS_CURRENT_SERVER_HANDLE, session, what, &raw, &bytes)) {
    return std::nullopt;
  }
  const WtsMemory<wchar_t> text(raw);
  if (!text) return std::nullopt;
  return std::wstring(text.get(), wcsnlen(text.get(), bytes / sizeof(wchar_t)));
}

Sessions ReadFromWindows() {
  DWORD own = 0;
  if (!Wts().enumerateSessions || !ProcessIdToSessionId(GetCurrentProcessId(), &own)) return {};
  PWTS_SESSION_INFOW raw = nullptr;
  DWORD count = 0;
  if (!Wts().enumerateSessions(WTS_CURRENT_SERVER_HANDLE, 0, 1, &raw, &count)) return {};
  const WtsMemory<WTS_SESSION_INFOW> list(raw);
  if (!list && count != 0) return {};
  Sessions read{.known = true, .own = own};
  for (DWORD i = 0; i < count; ++i) {
    const WTS_SESSION_INFOW& info = list.get()[i];
    Session session{.id = info.SessionId, .active = info.State == WTSActive};
    // Only the names that the rule compares: an active session's, and our own.
    if (session.active || session.id == own) {
      std::optional<std::wstring> user = QueryText(info.SessionId, WTSUserName);
      std::optional<std::wstring> domain = QueryText(info.SessionId, WTSDomainName);
      if (!user || !domain) return {};
      session.user = std::move(*user);
      session.domain = std::move(*domain);
    }
    read.sessions.push_back(std::move(session));
  }
  return read;
}

SessionReader g_reader = ReadFromWindows;

}  // namespace

Sessions ReadSessions() { return g_reader(); }

SessionReader WindowsSessionReader() { return ReadFromWindows; }

SessionReader SetSessionReader(SessionReader reader) {
  const SessionReader previous = g_reader;
  g_reader = reader ? reader : ReadFromWindows;
  return previous;
}

}  // namespace tamrivo
