// Whether memory that a message points at may be read or written. A message brings the address
// of its data in lParam, and another program can post or send any value there, 0 included.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace tamrivo {

inline constexpr DWORD kWritable =
    PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
inline constexpr DWORD kReadable = kWritable | PAGE_READONLY | PAGE_EXECUTE_READ;

// Whether `size` bytes at `address` are committed memory with one of the protections.
bool Accessible(LPARAM address, std::size_t size, DWORD protections);

}  // namespace tamrivo
