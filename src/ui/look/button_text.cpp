/*
 * Breaks a button's text into lines that fit a width and draws them aligned inside a rectangle.
 * BreakButtonText walks the text once, measuring each character or surrogate pair in the DC's
 * selected font. A single "&" takes no width there, because DrawTextW draws it as the underline of
 * the next character. DrawButtonText takes those lines, uses the height of "a" as the line height,
 * and places the block by the BS_ bits. The font must already be selected in the DC, since every
 * width and height comes from it.
 */
#include "ui/look/button_text.h"

namespace tamrivo {
namespace {

enum class Place : uint8_t { Start, Middle, End };

struct Placement {
  Place horizontal;
  Place vertical;
};

// Only full pairs of a horizontal and a vertical alignment place the text; everything else,
// one of the two alone included, centres it both ways.
Placement PlacementOf(LONG_PTR style) {
  // BS_CENTER is BS_LEFT | BS_RIGHT and BS_VCENTER is BS_TOP | BS_BOTTOM, so each mask gives one
  // of four values.
  const LONG_PTR horizontal = style & BS_CENTER;
  const LONG_PTR vertical = style & BS_VCENTER;
  const Place across = horizontal == BS_LEFT    ? Place::Start
                       : horizontal == BS_RIGHT ? Place::End
                                                : Place::Middle;
  if (horizontal == 0) return {Place::Middle, Place::Middle};
  switch (vertical) {
    case BS_TOP: return {across, Place::Start};
    case BS_BOTTOM: return {across, Place::End};
    case BS_VCENTER: return {across, Place::Middle};
    // With no vertical bit the text is centred both ways, even if BS_LEFT or BS_RIGHT was set.
    default: return {Place::Middle, Place::Middle};
  }
}

// `room` is negative when the text is larger than the area; Middle then moves it back by half,
// e.g. a room of -10 gives -5.
int Offset(Place place, int room) {
  switch (place) {
    case Place::Start: return 0;
    case Place::Middle: return room / 2;
    case Place::End: return room;
  }
  return 0;
}

bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }

int WidthOf(HDC dc, std::wstring_view characters) {
  SIZE size{};
  GetTextExtentPoint32W(dc, characters.data(), static_cast<int>(characters.size()), &size);
  return size.cx;
}

}  // namespace

std::vector<ButtonTextLine> BreakButtonText(HDC dc, std::wstring_view text, int width) {
  std::vector<ButtonTextLine> lines;
  std::size_t i = 0;
  for (;;) {
    ButtonTextLine line{.start = i};
    bool prefixPending = false;  // the last character was an "&" that was not measured
    bool lineFeed = false;
    while (i < text.size()) {
      // A lone CR or LF is measured as an ordinary character; only the pair ends a line.
      if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') {
        lineFeed = true;
        break;
      }
      // A high surrogate at the very end of the text is taken alone.
      const std::size_t units = IsHighSurrogate(text[i]) && i + 1 < text.size() ? 2 : 1;
      int advance = 0;
      // In "&&" the first "&" is pending and the second is measured, so the pair takes the width
      // of one "&".
      if (text[i] == L'&' && !prefixPending) {
        prefixPending = true;
      } else {
        advance = WidthOf(dc, text.substr(i, units));
        // `i > line.start` keeps at least one character on each line. With width 20 and "ab&c",
        // where each letter is 8 wide, "c" would make 24, so `i` steps back to the "&" and the
        // line is "ab".
        if (line.width + advance > width && i > line.start) {
          // The marking "&" goes to the next line with the character it marks.
          if (prefixPending && i - 1 > line.start) --i;
          break;
        }
        prefixPending = false;
      }
      line.width += advance;
      i += units;
    }
    line.length = i - line.start;
    lines.push_back(line);
    // The CR LF is skipped and a new line starts; a trailing CR LF therefore yields a final empty
    // line, and empty text yields one empty line.
    if (lineFeed) {
      i += 2;
      continue;
    }
    if (i >= text.size()) break;
  }
  return lines;
}

RECT DrawButtonText(HDC dc, std::wstring_view text, const RECT& area, LONG_PTR style) {
  const int width = area.right - area.left;
  const std::vector<ButtonTextLine> lines = BreakButtonText(dc, text, width);
  const int lineHeight = [&] {
    SIZE size{};
    GetTextExtentPoint32W(dc, L"a", 1, &size);
    return size.cy;
  }();
  const Placement placement = PlacementOf(style);
  const int blockHeight = lineHeight * static_cast<int>(lines.size());
  int top = area.top + Offset(placement.vertical, area.bottom - area.top - blockHeight);
  RECT covered{};
  for (const ButtonTextLine& line : lines) {
    // Lines that start at or below the bottom are dropped; a line only partly inside is still
    // drawn whole, since DT_NOCLIP is set.
    if (top >= area.bottom) break;
    const int left = area.left + Offset(placement.horizontal, width - line.width);
    RECT place{left, top, left + line.width, top + lineHeight};
    // An empty line still moves `top` down but adds nothing to the covered rectangle.
    if (line.length > 0) {
      DrawTextW(dc, text.data() + line.start, static_cast<int>(line.length), &place,
                DT_SINGLELINE | DT_LEFT | DT_TOP | DT_NOCLIP);
      UnionRect(&covered, &covered, &place);
    }
    top += lineHeight;
  }
  return covered;
}

}  // namespace tamrivo
