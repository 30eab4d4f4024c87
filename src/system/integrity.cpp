/*
 * Reads a process's integrity level by opening its token, fetching the TokenIntegrityLevel label
 * and returning the last subauthority of its SID; any failed step gives nothing.
 */
#include "system/integrity.h"

#include <windows.h>

#include <memory>
#include <type_traits>
#include <vector>

namespace tamrivo {
namespace {

struct HandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using OwnedHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleCloser>;

}  // namespace

std::optional<uint32_t> ProcessIntegrity(uint32_t processId) {
  // This process needs no handle of its own: its pseudo-handle is always there.
  OwnedHandle opened;
  HANDLE process = GetCurrentProcess();
  if (processId != GetCurrentProcessId()) {
    opened.reset(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!opened) return std::nullopt;
    process = opened.get();
  }
  HANDLE rawToken = nullptr;
  if (!OpenProcessToken(process, TOKEN_QUERY, &rawToken)) return std::nullopt;
  // The token is closed on every return path below.
  const OwnedHandle token(rawToken);
  DWORD size = 0;
  // This first call only reports the size needed; a size below the label structure means the query
  // failed.
  GetTokenInformation(token.get(), TokenIntegrityLevel, nullptr, 0, &size);
  if (size < sizeof(TOKEN_MANDATORY_LABEL)) return std::nullopt;
  std::vector<unsigned char> buffer(size);
  if (!GetTokenInformation(token.get(), TokenIntegrityLevel, buffer.data(), size, &size)) {
    return std::nullopt;
  }
  PSID sid = reinterpret_cast<const TOKEN_MANDATORY_LABEL*>(buffer.data())->Label.Sid;
  // A SID with no subauthorities has no last one to read, so it is refused before the count minus
  // one is used as an index.
  if (!sid || !IsValidSid(sid) || *GetSidSubAuthorityCount(sid) == 0) return std::nullopt;
  return static_cast<uint32_t>(*GetSidSubAuthority(sid, *GetSidSubAuthorityCount(sid) - 1u));
}

}  // namespace tamrivo
