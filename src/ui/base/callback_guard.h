// The guard of every function that the system or a COM client calls: window and subclass
// procedures, hooks, enumeration callbacks, the browser site's interface methods. Their callers
// are user32, comctl32 and the browser, whose frames know nothing of C++ exceptions, so none
// may leave such a function. Each is declared noexcept and runs its body through Guarded;
// whatever escapes the body (a bad_alloc, a handler's throw) takes the program's fatal path,
// the same box and exit code -1 as any other fatal error. A method that only answers a
// constant calls nothing that could throw and is noexcept alone.
#pragma once

#include "services/fatal.h"

namespace tamrivo {

// Runs the body and returns what it returns.
template <typename Body>
auto Guarded(Body&& body) noexcept -> decltype(body()) {
  try {
    return body();
  } catch (...) {
    ReportFatalError("");
  }
}

}  // namespace tamrivo
