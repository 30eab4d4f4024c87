// The running programs that a trigger waits for, found by id or by file name, and the time
// since the user last touched a key or the mouse. No Win32 types here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamrivo {

// The ids of the running processes whose file name is `name`, without regard to case.
std::vector<uint32_t> ProcessesNamed(std::wstring_view name);

// The file name of the running process with that id, such as render.exe; nothing when no
// process has it.
std::optional<std::wstring> ProcessName(uint32_t id);

// Whether this program may wait for the process to end; NoSuchProcess also when it has ended.
enum class WaitRight : uint8_t { Granted, NoSuchProcess, Denied };
WaitRight MayWaitFor(uint32_t id);

// Milliseconds since the last input of the session, key or mouse.
uint32_t MillisecondsSinceInput();

}  // namespace tamrivo
