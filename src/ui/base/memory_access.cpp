#include "ui/base/memory_access.h"

namespace tamrivo {

bool Accessible(LPARAM address, std::size_t size, DWORD protections) {
  auto at = static_cast<uintptr_t>(address);
  const uintptr_t end = at + size;
  if (at == 0 || end < at) return false;
  while (at < end) {
    MEMORY_BASIC_INFORMATION region{};
    if (!VirtualQuery(reinterpret_cast<const void*>(at), &region, sizeof region)) return false;
    if (region.State != MEM_COMMIT || !(region.Protect & protections) ||
        (region.Protect & PAGE_GUARD)) {
      return false;
    }
    at = reinterpret_cast<uintptr_t>(region.BaseAddress) + region.RegionSize;
  }
  return true;
}

}  // namespace tamrivo
