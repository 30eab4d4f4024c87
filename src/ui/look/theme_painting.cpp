#include "ui/look/theme_painting.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "ui/base/dpi.h"
#include "ui/base/handles.h"
#include "ui/look/button_text.h"

namespace tamrivo {
namespace {

constexpr const SharedColours& kShared = kSharedColours;
// At 96 dpi; everything is drawn at the control's DPI (see Metrics).
constexpr int kBoxSize = 13;    // check box
constexpr int kRadioCell = 16;  // radio button
constexpr int kRadioDiameter = 13;
constexpr int kTextGap = 18;       // from the box's edge to its text
constexpr int kCaptionIndent = 9;  // group box caption from the left edge; 10 from the right

// The look at the DPI of the control it paints. Boxes, glyphs, gaps and bands are written for
// 96 dpi and scaled, rounded to whole pixels. Lines (frames, borders, outlines, a glyph's
// strokes) thicken only by whole multiples: one pixel up to 191 dpi, two from 192, so that at
// 125% and 150% they stay one sharp pixel rather than a blur of two. Rounded corners are drawn
// in cells of a line's width. The frames of edit and combo boxes cover the control's own border,
// which the system draws: they are as wide as half its 3-D edge at that DPI.
struct Metrics {
  UINT dpi = kDesignDpi;
  int line = 1;       // a line's width
  int fieldLine = 1;  // the width of each of the two frames of an edit or combo box

  explicit Metrics(UINT forDpi)
      : dpi(forDpi),
        line(std::max<int>(1, static_cast<int>(forDpi / kDesignDpi))),
        fieldLine(std::max(1, SystemMetricForDpi(SM_CXEDGE, forDpi) / 2)) {}
  // A length written for 96 dpi.
  int operator()(int pixels) const { return Scale(pixels, dpi); }
};

// The system's button face with n taken from each of red, green and blue.
COLORREF FaceLess(int n) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  return RGB(std::max(GetRValue(face) - n, 0), std::max(GetGValue(face) - n, 0),
             std::max(GetBValue(face) - n, 0));
}

RECT Inset(RECT rect, int by) {
  InflateRect(&rect, -by, -by);
  return rect;
}

bool IsEmpty(const RECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

void Fill(HDC dc, const RECT& rect, COLORREF colour) {
  SetDCBrushColor(dc, colour);
  FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void Frame(HDC dc, const RECT& rect, COLORREF colour, int width = 1) {
  SetDCBrushColor(dc, colour);
  for (int ring = 0; ring < width; ++ring) {
    const RECT at = Inset(rect, ring);
    if (IsEmpty(at)) break;
    FrameRect(dc, &at, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
  }
}

// A square of a line's width at cell (column, row) from a corner: the cells count inwards
// from `corner` in the directions dx and dy (each 1 or -1).
void FillCell(HDC dc, POINT corner, int dx, int dy, int column, int row, int line,
              COLORREF colour) {
  const int x = dx > 0 ? corner.x + column * line : corner.x + 1 - (column + 1) * line;
  const int y = dy > 0 ? corner.y + row * line : corner.y + 1 - (row + 1) * line;
  if (line == 1) {
    SetPixelV(dc, x, y, colour);
  } else {
    Fill(dc, RECT{x, y, x + line, y + line}, colour);
  }
}

// The corners of a rectangle, each with the directions that lead inside.
struct Corner {
  POINT at;
  int dx, dy;
};
std::array<Corner, 4> CornersOf(const RECT& rect) {
  return {{{{rect.left, rect.top}, 1, 1},
           {{rect.right - 1, rect.top}, -1, 1},
           {{rect.left, rect.bottom - 1}, 1, -1},
           {{rect.right - 1, rect.bottom - 1}, -1, -1}}};
}

TRIVERTEX Vertex(LONG x, LONG y, Colour colour) {
  return {x,
          y,
          static_cast<COLOR16>(GetRValue(colour) << 8),
          static_cast<COLOR16>(GetGValue(colour) << 8),
          static_cast<COLOR16>(GetBValue(colour) << 8),
          0};
}

// The first and last rows take the top and bottom colours exactly.
void Fill(HDC dc, const RECT& rect, const Gradient& gradient) {
  if (IsEmpty(rect)) return;
  if (gradient.topLeft == gradient.topRight && gradient.bottomLeft == gradient.bottomRight) {
    const LONG lastRow = rect.bottom - 1;
    if (lastRow > rect.top) {
      std::array<TRIVERTEX, 2> corners{Vertex(rect.left, rect.top, gradient.topLeft),
                                       Vertex(rect.right, lastRow, gradient.bottomLeft)};
      GRADIENT_RECT mesh{0, 1};
      GdiGradientFill(dc, corners.data(), 2, &mesh, 1, GRADIENT_FILL_RECT_V);
    }
    Fill(dc, RECT{rect.left, lastRow, rect.right, rect.bottom}, gradient.bottomLeft);
    return;
  }
  // Split along the diagonal from top right to bottom left, so a diagonal gradient with equal
  // top-right and bottom-left colours runs evenly from corner to corner.
  std::array<TRIVERTEX, 4> corners{Vertex(rect.left, rect.top, gradient.topLeft),
                                   Vertex(rect.right, rect.top, gradient.topRight),
                                   Vertex(rect.left, rect.bottom, gradient.bottomLeft),
                                   Vertex(rect.right, rect.bottom, gradient.bottomRight)};
  std::array<GRADIENT_TRIANGLE, 2> mesh{{{0, 1, 2}, {1, 3, 2}}};
  GdiGradientFill(dc, corners.data(), 4, mesh.data(), 2, GRADIENT_FILL_TRIANGLE);
}

// An outline of `width` inside the bounds, filled.
void Circle(HDC dc, const RECT& bounds, COLORREF outline, COLORREF inside, int width = 1) {
  UniquePen wide;
  if (width > 1) wide.reset(CreatePen(PS_INSIDEFRAME, width, outline));
  SetDCPenColor(dc, outline);
  SetDCBrushColor(dc, inside);
  SelectedObject pen(dc, wide ? static_cast<HGDIOBJ>(wide.get()) : GetStockObject(DC_PEN));
  SelectedObject brush(dc, GetStockObject(DC_BRUSH));
  Ellipse(dc, bounds.left, bounds.top, bounds.right, bounds.bottom);
}

// A gradient seen only inside the circle that `bounds` holds.
void FillCircle(HDC dc, const RECT& bounds, const Gradient& gradient) {
  UniqueRegion circle(
      CreateEllipticRgn(bounds.left, bounds.top, bounds.right + 1, bounds.bottom + 1));
  if (!circle) return;
  SelectClipRgn(dc, circle.get());
  Fill(dc, bounds, gradient);
  SelectClipRgn(dc, nullptr);
}

// What every text-bearing painter needs of the window. The font is the one the record saw
// pass, and the text is read without a message: each message sent during a paint also goes
// through the thread's creation hook, which costs more than the rest of the paint.
struct Face {
  HFONT font = nullptr;
  std::wstring text;
  LONG_PTR style = 0;
};

Face FaceOf(const ThemedControl& control) {
  Face face{};
  // Any program can send WM_SETFONT: only a font is selected as one.
  face.font = GetObjectType(control.font) == OBJ_FONT
                  ? control.font
                  : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  // At most 255 characters, as a button shows.
  std::array<wchar_t, 256> buffer{};
  const int length =
      InternalGetWindowText(control.hwnd, buffer.data(), static_cast<int>(buffer.size()));
  face.text.assign(buffer.data(), static_cast<std::size_t>(std::max(length, 0)));
  face.style = GetWindowLongPtrW(control.hwnd, GWL_STYLE);
  return face;
}

void FillBackground(HDC dc, const RECT& rect, const ThemedControl& control) {
  HBRUSH brush = control.background ? control.background : GetSysColorBrush(COLOR_BTNFACE);
  FillRect(dc, &rect, brush);
}

// Push button ----------------------------------------------------------------------------

PushEntry BandOf(const ThemedControl& c) {
  if (c.pushed) return kBandPushed;
  if (c.hover) return kBandHover;
  if (c.checked || c.indeterminate) return kBandChecked;
  if (c.focused || c.isDefault) return kBandFocused;
  return kBandNormal;
}

// Each corner loses its outermost border cell; the cells beside it soften the curve.
void RoundPushButtonCorners(HDC dc, const RECT& all, bool disabled, COLORREF border, int line) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const COLORREF beside = disabled ? FaceLess(21) : border;
  const COLORREF inner = disabled ? FaceLess(17) : border;
  for (const Corner& c : CornersOf(all)) {
    FillCell(dc, c.at, c.dx, c.dy, 1, 1, line, face);
    FillCell(dc, c.at, c.dx, c.dy, 2, 1, line, beside);
    FillCell(dc, c.at, c.dx, c.dy, 1, 2, line, beside);
    FillCell(dc, c.at, c.dx, c.dy, 2, 2, line, inner);
  }
}

void PaintPushButton(HDC dc, const RECT& all, const ThemedControl& c, const ColourSet& set,
                     const Face& face, const Metrics& m) {
  FillBackground(dc, all, c);
  Frame(dc, all, GetSysColor(COLOR_BTNFACE), m.line);
  const RECT border = Inset(all, m.line);
  const COLORREF borderColour = c.disabled ? FaceLess(32) : set.pushButtonBorder;
  Frame(dc, border, borderColour, m.line);
  const RECT band = Inset(border, m.line);
  if (c.disabled) {
    Fill(dc, band, kShared.disabledBand);
  } else {
    Fill(dc, band, set.pushButton[BandOf(c)]);
  }
  const RECT inner = Inset(band, m(2));
  if (c.pushed || c.checked || c.indeterminate) {
    Fill(dc, inner, set.pushButton[kFacePushed]);
  } else if (!c.disabled) {
    Fill(dc, inner, set.pushButton[kFaceNormal]);
  }
  RoundPushButtonCorners(dc, all, c.disabled, borderColour, m.line);
  if (c.focused) {
    const RECT focus = Inset(all, m(3));
    DrawFocusRect(dc, &focus);
  }
  RECT text = inner;
  if (c.pushed) OffsetRect(&text, m(1), m(1));
  SetTextColor(dc, c.disabled || c.indeterminate ? kShared.dimCaption : kShared.caption);
  DrawButtonText(dc, face.text, text, face.style);
}

// Check box and radio button -------------------------------------------------------------

// Where the box (or the radio button's cell) of `size` sits, and where the text goes.
struct BoxLayout {
  RECT box;
  RECT text;
};

BoxLayout LayOutBox(const RECT& all, LONG_PTR style, int size, int textGap) {
  const bool right = (style & BS_RIGHTBUTTON) != 0;
  const LONG_PTR vertical = style & BS_VCENTER;
  const int top = vertical == BS_VCENTER  ? (all.bottom - size) / 2
                  : vertical == BS_BOTTOM ? all.bottom - size
                                          : 0;
  const int left = right ? all.right - size : 0;
  BoxLayout layout{{left, top, left + size, top + size}, all};
  if (right) {
    layout.text.right = all.right - textGap;
  } else {
    layout.text.left = textGap;
  }
  return layout;
}

// The inside of a check box or radio button when it is neither disabled nor hovered.
Gradient BoxGradient(const ThemedControl& c) {
  if (c.pushed) return kShared.boxPushed;
  if (c.hover) return kShared.boxHover;
  return kShared.boxNormal;
}

void DrawBoxText(HDC dc, const BoxLayout& layout, const ThemedControl& c, const Face& face,
                 const Metrics& m) {
  SetTextColor(dc, c.disabled ? GetSysColor(COLOR_GRAYTEXT) : c.textColour);
  RECT drawn = DrawButtonText(dc, face.text, layout.text, face.style);
  if (c.focused && !IsEmpty(drawn)) {
    InflateRect(&drawn, m(1), m(1));
    DrawFocusRect(dc, &drawn);
  }
}

COLORREF SquareColour(const ThemedControl& c) {
  if (!c.indeterminate) return c.checked ? kShared.squareChecked : kShared.squareUnchecked;
  if (c.disabled) return kShared.disabledMark;
  if (c.pushed) return kShared.squarePushed;
  if (c.hover) return kShared.tick;
  return kShared.square;
}

// The tick of 96 dpi is drawn in a 7 x 7 area; a larger area takes it stretched, each of its
// pixels a block.
void DrawTick(HDC dc, const RECT& area, COLORREF colour) {
  // The first row of each column of the 7 x 7 area; every column is three pixels tall.
  constexpr std::array<int, 7> kFirstRow{2, 3, 4, 3, 2, 1, 0};
  const int width = area.right - area.left, height = area.bottom - area.top;
  auto x = [&](int column) { return area.left + column * width / 7; };
  auto y = [&](int row) { return area.top + row * height / 7; };
  for (int column = 0; column < 7; ++column) {
    Fill(dc, RECT{x(column), y(kFirstRow[column]), x(column + 1), y(kFirstRow[column] + 3)},
         colour);
  }
}

void PaintCheckBox(HDC dc, const RECT& all, const ThemedControl& c, const Face& face,
                   const Metrics& m) {
  FillBackground(dc, all, c);
  const BoxLayout layout = LayOutBox(all, face.style, m(kBoxSize), m(kTextGap));
  Frame(dc, layout.box, c.disabled ? FaceLess(32) : kShared.checkBoxFrame, m.line);
  const RECT inside = Inset(layout.box, m.line);
  if (c.disabled) {
    Fill(dc, inside, kShared.boxInside);
  } else {
    Fill(dc, inside, BoxGradient(c));
  }
  const RECT mark = Inset(layout.box, m(3));
  if (c.indeterminate || (c.hover && !c.pushed)) Fill(dc, mark, SquareColour(c));
  if (c.checked) DrawTick(dc, mark, c.disabled ? kShared.disabledMark : kShared.tick);
  DrawBoxText(dc, layout, c, face, m);
}

void PaintRadioButton(HDC dc, const RECT& all, const ThemedControl& c, const Face& face,
                      const Metrics& m) {
  FillBackground(dc, all, c);
  const int cell = m(kRadioCell), diameter = m(kRadioDiameter);
  const BoxLayout layout = LayOutBox(all, face.style, cell, m(kTextGap));
  const int offset = (cell - diameter) / 2;
  const RECT circle{layout.box.left + offset, layout.box.top + offset,
                    layout.box.left + offset + diameter, layout.box.top + offset + diameter};
  // The disc of the Windows NT family; the program runs on nothing older.
  Circle(dc, circle, c.disabled ? FaceLess(32) : kShared.radioRing,
         c.disabled ? FaceLess(16) : kShared.radioRingInner, m.line);
  const RECT inside = Inset(circle, m(2));
  if (c.disabled) {
    FillCircle(dc, inside, Flat(kShared.boxInside));
  } else if (c.hover && !c.pushed) {
    FillCircle(dc, inside, kShared.radioHover);
    Circle(dc, Inset(inside, m(2)), kShared.radioHoverDisc, kShared.radioHoverDisc);
  } else {
    FillCircle(dc, inside, BoxGradient(c));
  }
  if (c.checked) {
    const COLORREF ring = c.disabled ? kShared.dotRingDisabled : kShared.dotRing;
    const RECT dot = Inset(inside, m(1));
    Circle(dc, dot, ring, ring);
    FillCircle(dc, Inset(dot, m(1)), c.disabled ? kShared.dotDisabled : kShared.dot);
  }
  DrawBoxText(dc, layout, c, face, m);
}

// Group box ------------------------------------------------------------------------------

void PaintGroupBox(HDC dc, const RECT& all, const ThemedControl& c, const Face& face,
                   const Metrics& m) {
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  const RECT frame{all.left, all.top + metrics.tmHeight / 2, all.right, all.bottom};
  // The control's own drawing puts a double line and its text here; the look has one line.
  FillBackground(dc, RECT{all.left, all.top, all.right, frame.top + 2}, c);
  const RECT second = Inset(frame, 1);
  for (const RECT& side : {RECT{second.left, second.top, second.left + 1, second.bottom},
                           RECT{second.right - 1, second.top, second.right, second.bottom},
                           RECT{second.left, second.bottom - 1, second.right, second.bottom}}) {
    FillBackground(dc, side, c);
  }
  Frame(dc, frame, kShared.groupFrame, m.line);
  // Rounded: each corner cell and its neighbours along both edges show the background, the
  // cell diagonally inside carries the line.
  LOGBRUSH background{};
  GetObjectW(c.background ? c.background : GetSysColorBrush(COLOR_BTNFACE), sizeof(background),
             &background);
  for (const Corner& corner : CornersOf(frame)) {
    FillCell(dc, corner.at, corner.dx, corner.dy, 0, 0, m.line, background.lbColor);
    FillCell(dc, corner.at, corner.dx, corner.dy, 1, 0, m.line, background.lbColor);
    FillCell(dc, corner.at, corner.dx, corner.dy, 0, 1, m.line, background.lbColor);
    FillCell(dc, corner.at, corner.dx, corner.dy, 1, 1, m.line, kShared.groupFrame);
  }
  if (face.text.empty()) return;
  RECT strip{};
  DrawTextW(dc, face.text.c_str(), static_cast<int>(face.text.size()), &strip,
            DT_SINGLELINE | DT_CALCRECT);
  const int width = strip.right - strip.left;
  const LONG_PTR horizontal = face.style & BS_CENTER;
  const int left = horizontal == BS_CENTER  ? (all.right - width) / 2
                   : horizontal == BS_RIGHT ? all.right - m(kCaptionIndent + 1) - width
                                            : m(kCaptionIndent);
  strip = {left, all.top, left + width, all.top + metrics.tmHeight};
  FillBackground(dc, strip, c);
  SetTextColor(dc, c.textColour);
  DrawTextW(dc, face.text.c_str(), static_cast<int>(face.text.size()), &strip,
            DT_SINGLELINE | DT_LEFT | DT_TOP);
}

// Fields: edit box, combo box, spin button -------------------------------------------------

// The outer line of a field and the ring inside it.
void FrameField(HDC dc, const RECT& all, const ThemedControl& c, const ColourSet& set, int line) {
  Frame(dc, all, c.disabled ? FaceLess(32) : set.fieldBorder, line);
  Frame(dc, Inset(all, line), GetSysColor(c.disabled || c.readOnly ? COLOR_BTNFACE : COLOR_WINDOW),
        line);
}

void PaintEditBox(HDC dc, const RECT& all, const ThemedControl& c, const ColourSet& set,
                  const Metrics& m) {
  const int line = m.fieldLine;
  FrameField(dc, all, c, set, line);
  // The joined side opens into the spin button.
  if (c.joinedLeft)
    Fill(dc, RECT{all.left, all.top + line, all.left + line, all.bottom - line}, kWhite);
  if (c.joinedRight)
    Fill(dc, RECT{all.right - line, all.top + line, all.right, all.bottom - line}, kWhite);
}

enum class Glyph : uint8_t { Chevron, Up, Down, Left, Right };

// Glyphs keep their 45-degree edges at every DPI: they grow by whole steps of one pixel.
void DrawGlyph(HDC dc, const RECT& rect, Glyph glyph, COLORREF colour, const Metrics& m) {
  const int cx = (rect.left + rect.right - 1) / 2;
  const int cy = (rect.top + rect.bottom - 1) / 2;
  switch (glyph) {
    case Glyph::Chevron: {
      // A "v" of four steps, seven pixels wide and two thick at 96 dpi.
      const int steps = m(4), thickness = m(2);
      for (int step = 0; step < steps; ++step) {
        const int top = cy - steps / 2 + step;
        Fill(dc, RECT{cx - (steps - 1) + step, top, cx - (steps - 1) + step + 1, top + thickness},
             colour);
        Fill(dc, RECT{cx + (steps - 1) - step, top, cx + (steps - 1) - step + 1, top + thickness},
             colour);
      }
      break;
    }
    case Glyph::Up:
    case Glyph::Down: {
      // A triangle of three rows at 96 dpi, one, three and five pixels wide.
      const int rows = m(3);
      for (int row = 0; row < rows; ++row) {
        const int y = glyph == Glyph::Up ? cy - rows / 2 + row : cy + rows / 2 - row;
        Fill(dc, RECT{cx - row, y, cx + row + 1, y + 1}, colour);
      }
      break;
    }
    case Glyph::Left:
    case Glyph::Right: {
      const int columns = m(3);
      for (int column = 0; column < columns; ++column) {
        const int x = glyph == Glyph::Left ? cx - columns / 2 + column : cx + columns / 2 - column;
        Fill(dc, RECT{x, cy - column, x + 1, cy + column + 1}, colour);
      }
      break;
    }
  }
}

ArrowState ArrowStateOf(bool disabled, bool pushed, bool hover) {
  if (disabled) return kArrowDisabled;
  if (pushed) return kArrowPushed;
  if (hover) return kArrowHover;
  return kArrowNormal;
}

void PaintArrowButton(HDC dc, const RECT& rect, ArrowState state, Glyph glyph, const ColourSet& set,
                      const Metrics& m) {
  if (IsEmpty(rect)) return;
  Fill(dc, rect, set.arrow[kArrowBand + state]);
  const Gradient& corners = set.arrow[kArrowCorners + state];
  const std::array<Corner, 4> at = CornersOf(rect);
  const std::array<Colour, 4> colours{corners.topLeft, corners.topRight, corners.bottomLeft,
                                      corners.bottomRight};
  for (std::size_t i = 0; i < at.size(); ++i)
    FillCell(dc, at[i].at, at[i].dx, at[i].dy, 0, 0, m.line, colours[i]);
  Fill(dc, Inset(rect, m.line), set.arrow[kArrowFace + state]);
  DrawGlyph(dc, rect, glyph, state == kArrowDisabled ? kShared.disabledGlyph : set.arrowGlyph, m);
}

void PaintCombo(HDC dc, const RECT& all, const ThemedControl& c, const ColourSet& set,
                const Metrics& m) {
  FrameField(dc, all, c, set, m.fieldLine);
  const RECT inside = Inset(all, 2 * m.fieldLine);
  const RECT button{std::max(inside.left, inside.right - SystemMetricForDpi(SM_CYVTHUMB, m.dpi)),
                    inside.top, inside.right, inside.bottom};
  PaintArrowButton(dc, button, ArrowStateOf(c.disabled, c.pushed, c.hover), Glyph::Chevron, set, m);
}

void PaintSpinButton(HDC dc, const RECT& all, const ThemedControl& c, const ColourSet& set,
                     const Metrics& m) {
  Fill(dc, all, set.fieldBorder);
  if (c.joinedLeft || c.joinedRight) {
    Frame(dc, all, c.disabled ? FaceLess(32) : kShared.joinedFrame, m.fieldLine);
    const COLORREF open = GetSysColor(c.disabled ? COLOR_BTNFACE : COLOR_WINDOW);
    const int x = c.joinedLeft ? all.left : all.right - m.fieldLine;
    Fill(dc, RECT{x, all.top + m.fieldLine, x + m.fieldLine, all.bottom - m.fieldLine}, open);
  }
  const RECT inside = Inset(all, m.line);
  RECT first = inside, second = inside;
  if (c.horizontal) {
    first.right = second.left = (inside.left + inside.right) / 2;
  } else {
    first.bottom = second.top = (inside.top + inside.bottom) / 2;
  }
  // Only the half under the mouse lights up.
  PaintArrowButton(dc, first,
                   ArrowStateOf(c.disabled, c.pushed && c.firstHalfHot, c.hover && c.firstHalfHot),
                   c.horizontal ? Glyph::Left : Glyph::Up, set, m);
  PaintArrowButton(
      dc, second, ArrowStateOf(c.disabled, c.pushed && !c.firstHalfHot, c.hover && !c.firstHalfHot),
      c.horizontal ? Glyph::Right : Glyph::Down, set, m);
}

bool IsField(ThemedControlKind kind) {
  return kind == ThemedControlKind::EditBox || kind == ThemedControlKind::DropDownCombo ||
         kind == ThemedControlKind::SpinButton;
}

// Whether the painter draws only on top of what is on the screen.
bool AddsToScreen(ThemedControlKind kind) {
  return kind == ThemedControlKind::EditBox || kind == ThemedControlKind::DropDownCombo ||
         kind == ThemedControlKind::GroupBox;
}

}  // namespace

ParentColours AskParentColours(HWND control, HDC dc) {
  HWND parent = GetParent(control);
  if (!parent || !dc) return {nullptr, GetSysColor(COLOR_BTNTEXT)};
  const auto brush = reinterpret_cast<HBRUSH>(SendMessageW(
      parent, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
  // The answer comes from another window's procedure: only a brush is used as one.
  return {GetObjectType(brush) == OBJ_BRUSH ? brush : nullptr, GetTextColor(dc)};
}

HDC PaintBuffer::Prepare(HDC compatible, SIZE size) {
  if (!memory_) memory_.reset(CreateCompatibleDC(compatible));
  if (!memory_) return nullptr;
  if (!bitmap_ || size.cx > size_.cx || size.cy > size_.cy) {
    selected_.reset();
    size_ = {std::max(size.cx, size_.cx), std::max(size.cy, size_.cy)};
    bitmap_.reset(CreateCompatibleBitmap(compatible, size_.cx, size_.cy));
    if (!bitmap_) return nullptr;
    selected_.emplace(memory_.get(), bitmap_.get());
  }
  return memory_.get();
}

void PaintThemedControl(const ThemedControl& control, const ColourSet& colours,
                        PaintBuffer& buffer) {
  HWND window = control.hwnd;
  if (control.kind == ThemedControlKind::ComboList || !IsWindowVisible(window)) return;
  if (control.kind == ThemedControlKind::EditBox && !control.bordered) return;
  RECT place{};
  GetWindowRect(window, &place);
  const RECT all{0, 0, place.right - place.left, place.bottom - place.top};
  if (IsEmpty(all)) return;
  // The fields draw only frames and arrows; their text is the control's own.
  const Face face = IsField(control.kind) ? Face{} : FaceOf(control);

  WindowDc screen(window, WindowDc::WholeWindow);
  if (!screen.get()) return;
  HDC dc = buffer.Prepare(screen.get(), {all.right, all.bottom});
  if (!dc) return;
  std::optional<SelectedObject> selectedFont;
  if (face.font) selectedFont.emplace(dc, face.font);
  SetBkMode(dc, TRANSPARENT);
  if (AddsToScreen(control.kind))
    BitBlt(dc, 0, 0, all.right, all.bottom, screen.get(), 0, 0, SRCCOPY);

  const Metrics m(WindowDpi(window));
  switch (control.kind) {
    case ThemedControlKind::PushButton: PaintPushButton(dc, all, control, colours, face, m); break;
    case ThemedControlKind::CheckBox: PaintCheckBox(dc, all, control, face, m); break;
    case ThemedControlKind::RadioButton: PaintRadioButton(dc, all, control, face, m); break;
    case ThemedControlKind::GroupBox: PaintGroupBox(dc, all, control, face, m); break;
    case ThemedControlKind::EditBox: PaintEditBox(dc, all, control, colours, m); break;
    case ThemedControlKind::DropDownCombo: PaintCombo(dc, all, control, colours, m); break;
    case ThemedControlKind::SpinButton: PaintSpinButton(dc, all, control, colours, m); break;
    case ThemedControlKind::ComboList:
    case ThemedControlKind::None: return;
  }
  BitBlt(screen.get(), 0, 0, all.right, all.bottom, dc, 0, 0, SRCCOPY);
}

}  // namespace tamrivo
