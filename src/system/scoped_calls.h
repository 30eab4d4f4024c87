// The scope of a seam's stand-ins: installs a table of calls (or the one function that a seam
// injects) for the lifetime of the object and puts back the one it replaced, so that a test's
// stand-ins cannot outlive the test. `Set` installs one and returns the one it replaces.
#pragma once

namespace tamrivo {

template <typename Calls, auto Set>
class ScopedCalls {
 public:
  explicit ScopedCalls(const Calls& calls) : previous_(Set(calls)) {}
  ~ScopedCalls() { Set(previous_); }
  ScopedCalls(const ScopedCalls&) = delete;
  ScopedCalls& operator=(const ScopedCalls&) = delete;

 private:
  Calls previous_;
};

}  // namespace tamrivo
