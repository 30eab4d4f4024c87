/*
 * Keeps an edit box's length limit counted in GBK bytes rather than characters, and turns form
 * settings into native styles. SetUpEditBox also gives the limit to the control through
 * EM_LIMITTEXT, which counts characters. EditBoxMessage catches typed characters and pastes before
 * the control sees them: it refuses a character that would overflow and cuts pasted text to fit.
 * Both paths ask RoomFor, which measures the text that would remain once the selection is
 * replaced. A limit of zero or less turns all of this off.
 */
#include "ui/kinds/edit_box.h"

#include <algorithm>
#include <string>

#include "ui/base/text_encoding.h"
#include "ui/engine/controls.h"

namespace tamrivo {
namespace {

// How many GBK bytes the edit box can still take in place of its selection.
std::size_t RoomFor(HWND edit, int32_t limit) {
  std::wstring text = NativeText(edit);
  DWORD start = 0, end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  // The two positions are put in order and clamped to the text's length, so the erase below cannot
  // throw or run past the end.
  if (start > end) std::swap(start, end);
  end = std::min<DWORD>(end, static_cast<DWORD>(text.size()));
  start = std::min(start, end);
  // Only what stays when new text replaces the selection counts; e.g. limit 10, text "ab中" (4 GBK
  // bytes) with "b" selected leaves 3 used and 7 of room.
  text.erase(start, end - start);
  const std::size_t used = GbkLength(text);
  // Gives zero rather than wrapping the unsigned subtraction when the text already meets or passes
  // the limit.
  return used >= static_cast<std::size_t>(limit) ? 0 : static_cast<std::size_t>(limit) - used;
}

// Pastes the first line of the clipboard's text, as much of it as fits.
void PasteWithinLimit(HWND edit, int32_t limit) {
  // If the clipboard cannot be opened nothing is pasted, because the caller still reports the
  // message as handled.
  if (!OpenClipboard(edit)) return;
  std::wstring pasted;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
      pasted = chars;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  // Without a line break find_first_of gives npos, and substr keeps the whole text.
  pasted = pasted.substr(0, pasted.find_first_of(L"\r\n"));
  const std::size_t room = RoomFor(edit, limit);
  std::size_t take = 0;
  // The prefix grows one UTF-16 unit at a time and is measured whole, so a two-byte character that
  // would overflow is left out; e.g. room 3 and "a中b": "a" is 1, "a中" is 3, "a中b" is 4, so two
  // units are taken.
  while (take < pasted.size() && GbkLength(std::wstring_view(pasted).substr(0, take + 1)) <= room) {
    ++take;
  }
  pasted.resize(take);
  // An empty result still replaces the selection, so pasting with no room deletes the selected
  // text.
  SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(pasted.c_str()));
}

}  // namespace

// Any other alignment keeps the default left alignment, and any other border adds no style.
NativeStyle EditBoxStyle(const ControlSettings& s) {
  NativeStyle native{};
  if (s.alignment == Alignment::Centre) native.style |= ES_CENTER;
  if (s.alignment == Alignment::Right) native.style |= ES_RIGHT;
  if (s.border == EditBorder::Single) native.style |= WS_BORDER;
  if (s.border == EditBorder::Sunken) native.exStyle |= WS_EX_CLIENTEDGE;
  return native;
}

// With no positive limit the control keeps its own default limit.
void SetUpEditBox(ControlInstance& edit) {
  const int32_t limit = edit.record->settings.lengthLimit;
  if (limit > 0) SendMessageW(edit.hwnd, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
}

// Returns true only when the message is consumed and `result` is set; false lets the control
// handle it as usual.
bool EditBoxMessage(WindowInstance& window, int32_t index, UINT message, WPARAM wParam, LPARAM,
                    LRESULT& result) {
  const ControlInstance& edit = window.controls[static_cast<std::size_t>(index)];
  const int32_t limit = edit.record->settings.lengthLimit;
  if (limit <= 0) return false;
  // Characters below 0x20 and DEL pass through, so Backspace and other editing keys still work in
  // a full box.
  if ((message == WM_CHAR || message == WM_IME_CHAR) && wParam >= 0x20 && wParam != 0x7F) {
    const wchar_t typed[] = {static_cast<wchar_t>(wParam), L'\0'};
    if (GbkLength(typed) <= RoomFor(edit.hwnd, limit)) return false;
    result = 0;  // refused, as a full box does
    return true;
  }
  if (message == WM_PASTE) {
    PasteWithinLimit(edit.hwnd, limit);
    result = 0;
    return true;
  }
  return false;
}

bool EditBoxWantsKey(HWND edit, UINT key) {
  // Only Enter is ever claimed, and only by a box that is both multi-line and not read-only.
  if (key != VK_RETURN) return false;
  const LONG_PTR style = GetWindowLongPtrW(edit, GWL_STYLE);
  return (style & ES_MULTILINE) && !(style & ES_READONLY);
}

}  // namespace tamrivo
