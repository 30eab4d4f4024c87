#include "ui/shell/words.h"

#include <windows.h>

#include <string>
#include <utility>

#include "system/window_station.h"
#include "ui/base/handles.h"
#include "ui/base/text_encoding.h"
#include "ui/engine/window.h"

namespace tamrivo {
namespace {

bool AttachParentConsole() {
  // Attached once for the process; a second attempt fails with access denied, which means the
  // process has a console already.
  static const bool attached =
      AttachConsole(ATTACH_PARENT_PROCESS) || GetLastError() == ERROR_ACCESS_DENIED;
  return attached;
}

uint32_t ConsoleOutputCodePage() { return GetConsoleOutputCP(); }

// Both streams share the console's screen: a window program has no console handles of its own
// to write to, so the screen is opened by name.
bool WriteToConsole(WordStream, std::wstring_view text) {
  HANDLE opened =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (opened == INVALID_HANDLE_VALUE) return false;
  const UniqueKernelHandle screen(opened);
  DWORD written = 0;
  return WriteConsoleW(screen.get(), text.data(), static_cast<DWORD>(text.size()), &written,
                       nullptr) != 0;
}

// A start with words and nowhere else to say them: a person who double-clicked reads the box,
// and a start that a scheduled task made, which no one may see, still ends on its own. A box on
// a desktop that nobody sees is not shown at all.
constexpr uint32_t kBoxCloses = 60000;  // ms

void ShowBox(const char* text, int32_t icon) {
  if (WindowStationVisible()) ShowPassingMessage(text, icon, "Tamrivo", kBoxCloses);
}

WordSinks g_sinks = {AttachParentConsole, ConsoleOutputCodePage, WriteToConsole, ShowBox};

// The stream's handle when it is redirected to a file, a pipe or a device such as NUL; null
// when it is missing or is a console.
HANDLE Redirection(WordStream stream) {
  HANDLE handle = GetStdHandle(stream == WordStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  if (!handle || handle == INVALID_HANDLE_VALUE) return nullptr;
  switch (GetFileType(handle)) {
    case FILE_TYPE_DISK:
    case FILE_TYPE_PIPE: return handle;
    case FILE_TYPE_CHAR: {
      DWORD mode = 0;
      return GetConsoleMode(handle, &mode) ? nullptr : handle;
    }
    default: return nullptr;
  }
}

std::string Encoded(std::wstring_view text, UINT codePage) {
  const int size = static_cast<int>(text.size());
  const int length =
      WideCharToMultiByte(codePage, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  if (length > 0) {
    WideCharToMultiByte(codePage, 0, text.data(), size, bytes.data(), length, nullptr, nullptr);
  }
  return bytes;
}

}  // namespace

void SayWords(WordStream stream, std::wstring_view text, int32_t boxIcon) {
  const std::wstring wide = std::wstring(text) + L"\r\n";
  if (HANDLE redirection = Redirection(stream)) {
    const uint32_t consolePage =
        g_sinks.attachParentConsole() ? g_sinks.consoleOutputCodePage() : 0;
    const std::string bytes = Encoded(wide, consolePage ? consolePage : GetACP());
    DWORD written = 0;
    // A write that fails (a pipe whose reader has gone) has no one left to tell.
    WriteFile(redirection, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    return;
  }
  if (g_sinks.attachParentConsole() && g_sinks.writeConsole(stream, wide)) return;
  g_sinks.showBox(GbkFromWide(text).get(), boxIcon);
}

void SayWords(WordStream stream, const char* text, int32_t boxIcon) {
  SayWords(stream, std::wstring_view(WideFromGbk(text)), boxIcon);
}

WordSinks SetWordSinks(const WordSinks& sinks) { return std::exchange(g_sinks, sinks); }

}  // namespace tamrivo
