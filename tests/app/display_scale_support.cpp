#include "display_scale_support.h"

#include <algorithm>
#include <cwchar>

#include "ui/base/handles.h"
#include "ui/base/text_encoding.h"

namespace tamrivo::test {
namespace {

template <typename Function>
Function User32Function(const char* name) {
  return reinterpret_cast<Function>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

// `allowance`: how many pixels of the text may lie beyond the area's width.
std::string Describe(const char* what, SIZE text, const RECT& area, int allowance = 0) {
  if (text.cx <= area.right - area.left + allowance && text.cy <= area.bottom - area.top) return "";
  return std::string(what) + " " + std::to_string(text.cx) + "x" + std::to_string(text.cy) +
         " in " + std::to_string(area.right - area.left) + "x" +
         std::to_string(area.bottom - area.top);
}

// The text as one line in the DC's font, as far as it reaches with ink: the advance of its
// characters, less the blank that the last one leaves after its ink. (A glyph's advance often
// ends a pixel beyond its ink; that pixel is not text.)
SIZE Extent(HDC dc, const std::wstring& text) {
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  ABC last{};
  if (!text.empty() && GetCharABCWidthsW(dc, text.back(), text.back(), &last))
    size.cx -= std::max(0, last.abcC);
  return size;
}

// A caption as the themed look draws it: a single "&" marks the next character and takes no
// room; "&&" is one "&".
std::wstring WithoutMarks(const std::wstring& caption) {
  std::wstring shown;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == L'&' && i + 1 < caption.size()) ++i;
    shown += caption[i];
  }
  return shown;
}

}  // namespace

UINT RowDpi() {
  wchar_t value[16]{};
  const DWORD length = GetEnvironmentVariableW(L"TAMRIVO_DPI", value, 16);
  return length > 0 && length < 16 ? static_cast<UINT>(std::wcstoul(value, nullptr, 10)) : 96;
}

UINT DpiOfWindow(HWND window) {
  const auto dpiForWindow = User32Function<UINT(WINAPI*)(HWND)>("GetDpiForWindow");
  return dpiForWindow ? dpiForWindow(window) : 0;
}

RECT FrameAt(DWORD style, UINT dpi) {
  const auto adjust =
      User32Function<BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi");
  RECT frame{};
  if (adjust) adjust(&frame, style, FALSE, 0, dpi);
  return frame;
}

RECT PlaceInParent(HWND control) {
  RECT place{};
  GetWindowRect(control, &place);
  MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
  return place;
}

LONG DefaultFontHeight() {
  LOGFONTW font{};
  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
  HDC screen = GetDC(nullptr);
  const int systemDpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return MulDiv(font.lfHeight, 96, systemDpi);
}

LOGFONTW FontOf(HWND window) {
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)), sizeof font, &font);
  return font;
}

int IconWidth(HICON icon) {
  ICONINFO info{};
  if (!icon || !GetIconInfo(icon, &info)) return 0;
  UniqueBitmap colour(info.hbmColor), mask(info.hbmMask);
  BITMAP bitmap{};
  GetObjectW(colour ? colour.get() : mask.get(), sizeof bitmap, &bitmap);
  return bitmap.bmWidth;
}

namespace {

// How many pixels of a line of text the form's own numbers cut at 96 dpi, scaled to the DPI:
// the text in the control's font at its 96-dpi height against `room`, the width the form gives
// it. (Under Wine the default GUI font of a Chinese display is 12 pixels high, and the ink of
// "时" fills all 12 of its pixels, while HourLabel is 11 pixels wide.)
int CutAt96Scaled(HWND control, const ControlRecord& record, const std::wstring& text, int room,
                  UINT dpi) {
  LOGFONTW font = FontOf(control);
  font.lfHeight = record.settings.font ? record.settings.font->height : DefaultFontHeight();
  UniqueFont at96(CreateFontIndirectW(&font));
  WindowDc dc(control);
  SelectedObject selected(dc.get(), at96.get());
  return Scaled(std::max(0, static_cast<int>(Extent(dc.get(), text).cx) - room), dpi);
}

}  // namespace

std::string CutText(HWND control, const ControlRecord& record, const std::string& gbk, UINT dpi) {
  const std::wstring text = WideFromGbk(gbk.c_str());
  const std::wstring shown = WithoutMarks(text);
  WindowDc dc(control);
  SelectedObject font(dc.get(), reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  RECT client{};
  GetClientRect(control, &client);
  // The themed look's lines: one pixel up to 191 dpi, two from 192.
  const int line = std::max<int>(1, static_cast<int>(dpi / 96));
  switch (record.kind) {
    case ControlKind::Label:
      if (!record.settings.wrap) {
        return Describe("one line", Extent(dc.get(), text), client,
                        CutAt96Scaled(control, record, text, record.width, dpi));
      }
      [[fallthrough]];
    case ControlKind::TransparentLabel: {
      RECT needed{0, 0, client.right, 0};
      DrawTextW(dc.get(), text.c_str(), static_cast<int>(text.size()), &needed,
                DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
      return Describe("wrapped", {needed.right, needed.bottom}, client);
    }
    case ControlKind::PushButton: {
      // Inside the outer ring, the border, the band (2 pixels at 96 dpi).
      RECT face = client;
      InflateRect(&face, -(2 * line + Scaled(2, dpi)), -(2 * line + Scaled(2, dpi)));
      return Describe("caption", Extent(dc.get(), shown), face,
                      CutAt96Scaled(control, record, shown, record.width - 8, dpi));
    }
    case ControlKind::CheckBox:
    case ControlKind::RadioButton: {
      // Beside the box: 18 pixels from the left edge at 96 dpi.
      RECT area = client;
      area.left = Scaled(18, dpi);
      return Describe("caption", Extent(dc.get(), shown), area,
                      CutAt96Scaled(control, record, shown, record.width - 18, dpi));
    }
    case ControlKind::GroupBox: {
      // On the top edge, 9 pixels in at 96 dpi, ending before the frame's other side.
      RECT area = client;
      area.left = Scaled(9, dpi);
      area.right -= line;
      return Describe("caption", Extent(dc.get(), shown), area,
                      CutAt96Scaled(control, record, shown, record.width - 10, dpi));
    }
    case ControlKind::ComboBox: {
      // The closed box shows the selected item in its field, beside the button.
      COMBOBOXINFO info{sizeof(COMBOBOXINFO)};
      if (!GetComboBoxInfo(control, &info)) return "no field";
      return Describe("item", Extent(dc.get(), text), info.rcItem);
    }
    case ControlKind::EditBox: {
      RECT area{};
      SendMessageW(control, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
      return Describe("text", Extent(dc.get(), text), area);
    }
    default: return "";
  }
}

}  // namespace tamrivo::test
