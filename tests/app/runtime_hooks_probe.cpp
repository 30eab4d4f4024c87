// The program's hooks of the C++ runtime (src/app/runtime_hooks.cpp), linked into this probe
// as into tamrivo.exe. Not a GoogleTest program: GoogleTest brings in the runtime's own
// definitions of the hooks, and the link fails on the duplicates. tests/CMakeLists.txt runs it
// once per argument:
//
//   checks   the library's failed checks throw exceptions with the runtime's own messages,
//            arguments filled in, and failed allocations stay the standard exceptions; prints
//            each case that does not, exits 0 when none
//   escape   an exception leaves a noexcept function: the terminate handler names it and
//            aborts, so "came back" is never printed
//   none     std::terminate without an exception, likewise
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

const struct {
  const char* what;
  void (*fail)();
  const char* message;
} kFailedChecks[] = {
    {"a position past the end of a string (%s and %zu)", [] { (void)std::string("abc").substr(5); },
     "basic_string::substr: __pos (which is 5) > this->size() (which is 3)"},
    {"an index past the end of a vector",
     [] { (void)std::vector<int>(2).at(18446744073709551615u); },
     "vector::_M_range_check: __n (which is 18446744073709551615) >= this->size() (which is 2)"},
    {"more than a vector can hold",
     [] {
       std::vector<int> v;
       v.reserve(v.max_size() + 1);
     },
     "vector::reserve"},
    {"a string from a null pointer",
     [] {
       const char* volatile none = nullptr;
       (void)std::string(none);
     },
     "basic_string: construction from null is not valid"},
};

int CheckFailedChecks() {
  int wrong = 0;
  const auto report = [&](const char* what, const char* seen) {
    std::printf("%s: %s\n", what, seen);
    ++wrong;
  };
  for (const auto& check : kFailedChecks) {
    try {
      check.fail();
      report(check.what, "nothing thrown");
    } catch (const std::exception& failure) {
      if (std::strcmp(failure.what(), check.message) != 0) report(check.what, failure.what());
    }
  }
  std::allocator<double> allocator;
  try {
    (void)allocator.allocate(std::size_t{1} << 60);
    report("more doubles than memory can hold", "nothing thrown");
  } catch (const std::bad_array_new_length&) {
    report("more doubles than memory can hold", "bad_array_new_length");
  } catch (const std::bad_alloc&) {
  }
  try {
    (void)allocator.allocate(std::size_t{1} << 61);
    report("more doubles than a size_t counts", "nothing thrown");
  } catch (const std::bad_array_new_length&) {
  } catch (const std::bad_alloc&) {
    report("more doubles than a size_t counts", "bad_alloc");
  }
  return wrong == 0 ? 0 : 1;
}

void ThrowBadAlloc() { throw std::bad_alloc(); }
void EscapeANoexceptFunction() noexcept { ThrowBadAlloc(); }

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "";
  if (what == "checks") return CheckFailedChecks();
  if (what == "escape") EscapeANoexceptFunction();
  if (what == "none") std::terminate();
  std::puts("came back");
  return 1;
}
