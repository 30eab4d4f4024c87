// ShowMessage: the platform's message box with texts converted from GBK.
#include <windows.h>

#include <string_view>

#include "ui/base/text_encoding.h"
#include "ui/engine/window.h"

namespace tamrivo {
namespace {

static_assert(kWarningIcon == MB_ICONWARNING && kInformationIcon == MB_ICONINFORMATION &&
                  kSystemModal == MB_SYSTEMMODAL,
              "the flags are the platform's");

int32_t ButtonCode(int pressed) {
  switch (pressed) {
    case IDOK: return 0;
    case IDCANCEL: return 1;
    case IDABORT: return 2;
    case IDRETRY: return 3;
    case IDIGNORE: return 4;
    case IDYES: return 5;
    case IDNO: return 6;
    default: return -1;  // the box could not be shown
  }
}

// The thread's timer that closes the boxes this thread shows: a message box's own loop
// dispatches it. A box's owner is null, so the box is found among the thread's windows by its
// dialog class.
void CALLBACK CloseBoxes(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM) -> BOOL {
        wchar_t name[16] = {};
        if (GetClassNameW(window, name, 16) && std::wstring_view(name) == L"#32770") {
          PostMessageW(window, WM_COMMAND, IDOK, 0);
        }
        return TRUE;
      },
      0);
}

}  // namespace

int32_t ShowPassingMessage(const char* text, int32_t flags, const char* title,
                           uint32_t closeAfterMs) {
  const UINT_PTR timer = SetTimer(nullptr, 0, closeAfterMs, CloseBoxes);
  const int32_t pressed = ShowMessage(text, flags & ~0xF, title);  // OK alone
  if (timer) KillTimer(nullptr, timer);
  return pressed;
}

int32_t ShowMessage(const char* text, int32_t flags, const char* title) {
  auto style = static_cast<UINT>(flags);
  // Task-modal unless system-modal was asked for: every window of the program is disabled
  // while the box is open, though the box has no owner.
  if (!(style & MB_SYSTEMMODAL)) style |= MB_TASKMODAL;
  const std::wstring wideText = WideFromGbk(text);
  const std::wstring wideTitle = WideFromGbk(title ? title : "信息：");
  return ButtonCode(MessageBoxW(nullptr, wideText.c_str(), wideTitle.c_str(), style));
}

}  // namespace tamrivo
