#include "system/system_library.h"

#include <windows.h>

namespace tamrivo {

void* SystemLibraryFunction(const wchar_t* library, const char* name) {
  // Each load counts one more reference, and none is given back: the library stays loaded.
  HMODULE module = LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!module) return nullptr;
  // Through a plain pointer: GetProcAddress's own type says nothing of the function's.
  return reinterpret_cast<void*>(GetProcAddress(module, name));
}

}  // namespace tamrivo
