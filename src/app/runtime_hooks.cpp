// Two hooks of the static C++ runtime, replaced in the program and only there (the tests and
// tools link the runtime's own). Each takes a large piece of the runtime out of tamrivo.exe
// and keeps what the program does.
//
// The terminate handler. The runtime's writes which exception ended the program to standard
// error and aborts; it demangles the exception's type name first, and the demangler is some
// 45 KB. This one writes the same lines with the name as the compiler records it (St9bad_alloc
// for std::bad_alloc) and aborts alike.
//
// The library's failed checks. A std::string or std::vector asked for more than it can hold,
// or for a position past its end, calls one of the std::__throw_ functions below; the
// runtime's throw std::length_error, std::logic_error and std::out_of_range, and building those
// brings in the runtime's reference-counted string and what hangs on it, some 55 KB more. The
// program never catches an exception by its type: Guarded (ui/base/callback_guard.h) catches
// all of them, and one that escapes reaches the terminate handler. So here the checks throw a
// small exception that carries the same message. A facility that reports through another of
// these functions would bring in the runtime's definitions too: the link then fails on the
// duplicates, and a new row belongs here.
#include <cxxabi.h>

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <typeinfo>

namespace {

// What a failed check of the library throws: its message, formatted as the runtime's
// out_of_range messages are (%zu, %s and %% only), cut at the end of the buffer.
class LibraryCheckFailed final : public std::exception {
 public:
  LibraryCheckFailed(const char* format, va_list* arguments) {
    std::size_t length = 0;
    const auto put = [&](char c) {
      if (length + 1 < sizeof text_) text_[length++] = c;
    };
    for (const char* p = format; *p; ++p) {
      if (arguments && p[0] == '%' && p[1] == 'z' && p[2] == 'u') {
        char digits[24];
        int count = 0;
        for (std::size_t rest = va_arg(*arguments, std::size_t); count == 0 || rest; rest /= 10) {
          digits[count++] = static_cast<char>('0' + rest % 10);
        }
        while (count) put(digits[--count]);
        p += 2;
      } else if (arguments && p[0] == '%' && p[1] == 's') {
        for (const char* s = va_arg(*arguments, const char*); *s; ++s) put(*s);
        ++p;
      } else if (arguments && p[0] == '%' && p[1] == '%') {
        put('%');
        ++p;
      } else {
        put(*p);
      }
    }
    text_[length] = '\0';
  }

  const char* what() const noexcept override { return text_; }

 private:
  char text_[256];
};

bool g_terminating = false;

}  // namespace

namespace std {

void __throw_bad_alloc() { throw bad_alloc(); }

void __throw_bad_array_new_length() { throw bad_array_new_length(); }

void __throw_logic_error(const char* message) { throw LibraryCheckFailed(message, nullptr); }

void __throw_length_error(const char* message) { throw LibraryCheckFailed(message, nullptr); }

void __throw_out_of_range_fmt(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  LibraryCheckFailed failure(format, &arguments);
  va_end(arguments);
  throw failure;
}

}  // namespace std

namespace __gnu_cxx {

void __verbose_terminate_handler() {
  if (g_terminating) {
    std::fputs("terminate called recursively\n", stderr);
    std::abort();
  }
  g_terminating = true;
  if (const std::type_info* type = abi::__cxa_current_exception_type()) {
    const char* name = type->name();
    if (name[0] == '*') ++name;  // how the compiler marks a type local to one file
    std::fputs("terminate called after throwing an instance of '", stderr);
    std::fputs(name, stderr);
    std::fputs("'\n", stderr);
    try {
      throw;
    } catch (const std::exception& exception) {
      std::fputs("  what():  ", stderr);
      std::fputs(exception.what(), stderr);
      std::fputs("\n", stderr);
    } catch (...) {
    }
  } else {
    std::fputs("terminate called without an active exception\n", stderr);
  }
  std::abort();
}

}  // namespace __gnu_cxx
