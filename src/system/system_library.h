// Functions of Windows' own libraries that the program reaches only when it first needs them,
// so that the program does not import the library at its start: a reader of network counters
// or of the power settings costs nothing until a trigger asks for it.
#pragma once

namespace tamrivo {

// The address of `name` in `library` from the system folder, or null when either is missing.
// The library is loaded from the system folder only, never from beside the program, and stays
// loaded for the life of the process; callers keep the address they were given.
void* SystemLibraryFunction(const wchar_t* library, const char* name);

template <typename Function>
Function SystemFunction(const wchar_t* library, const char* name) {
  return reinterpret_cast<Function>(SystemLibraryFunction(library, name));
}

}  // namespace tamrivo
