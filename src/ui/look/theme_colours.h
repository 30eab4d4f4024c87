// The colour sets of the themed look: 1 blue, 2 olive green, 3 silver. Plain data, no Win32
// types; colours are 0x00BBGGRR like the forms' colours.
#pragma once

#include <array>
#include <cstdint>

#include "ui/base/colour.h"

namespace tamrivo {

// The colours of a rectangle's four corners. Equal top colours and equal bottom colours make
// a vertical gradient; anything else is filled as two triangles.
struct Gradient {
  Colour topLeft, topRight, bottomLeft, bottomRight;
};

// A top-to-bottom gradient.
constexpr Gradient Vertical(Colour top, Colour bottom) { return {top, top, bottom, bottom}; }
constexpr Gradient Flat(Colour colour) { return {colour, colour, colour, colour}; }

// Push-button gradients: five state bands, then two faces.
enum PushEntry : uint8_t {
  kBandPushed,
  kBandHover,
  kBandChecked,
  kBandFocused,
  kBandNormal,
  kFacePushed,
  kFaceNormal,
  kPushEntryCount,
};

// Arrow buttons (combo box drop-down, spin-button halves): each part has one entry per state.
enum ArrowState : uint8_t { kArrowDisabled, kArrowPushed, kArrowHover, kArrowNormal };
inline constexpr int kArrowBand = 0, kArrowCorners = 4, kArrowFace = 8, kArrowEntryCount = 12;

struct ColourSet {
  Colour pushButtonBorder;
  Colour fieldBorder;  // edit boxes, combo boxes and spin buttons
  Colour arrowGlyph;
  std::array<Gradient, kPushEntryCount> pushButton;
  // Bands, then the four corner pixels (as top-left, top-right, bottom-left, bottom-right),
  // then faces; each by ArrowState.
  std::array<Gradient, kArrowEntryCount> arrow;
};

// The colours that every set shares: check boxes, radio buttons, group frames, the captions
// and faces of disabled controls.
struct SharedColours {
  Colour disabledBand;  // push button
  Colour caption;       // push button
  Colour dimCaption;    // push button, disabled or indeterminate
  Gradient boxPushed;   // inside a check box or radio button, as Diagonal gives it
  Gradient boxHover;
  Gradient boxNormal;
  Colour boxInside;  // inside a disabled check box or radio button
  Colour checkBoxFrame;
  Colour tick;          // also the square of a hovered indeterminate box
  Colour disabledMark;  // tick and square of a disabled box
  Colour square;        // an indeterminate box's square
  Colour squarePushed;
  Colour squareUnchecked;  // the square under the mouse, when not checked
  Colour squareChecked;
  Colour radioRing;
  Colour radioRingInner;
  Gradient radioHover;  // inside a hovered radio button, by corner
  Colour radioHoverDisc;
  Colour dotRing;
  Colour dotRingDisabled;
  Gradient dot;  // as Diagonal gives it
  Gradient dotDisabled;
  Colour groupFrame;
  Colour disabledGlyph;  // arrows
  Colour joinedFrame;    // an edit box and spin button painted as one field: the blue set's
};

// A gradient from the top-left corner through the other two corners (their shared colour) to
// the bottom-right one.
constexpr Gradient Diagonal(Colour topLeft, Colour middle, Colour bottomRight) {
  return {topLeft, middle, middle, bottomRight};
}

inline constexpr SharedColours kSharedColours{
    .disabledBand = Rgb(245, 244, 234),
    .caption = kBlack,
    .dimCaption = Rgb(165, 162, 148),
    .boxPushed = Diagonal(Rgb(181, 178, 165), Rgb(214, 215, 206), Rgb(247, 239, 222)),
    .boxHover = Diagonal(Rgb(255, 243, 206), Rgb(255, 203, 99), Rgb(255, 178, 49)),
    .boxNormal = Diagonal(Rgb(222, 223, 214), Rgb(247, 243, 239), kWhite),
    .boxInside = kWhite,
    .checkBoxFrame = Rgb(24, 81, 132),
    .tick = Rgb(33, 162, 33),
    .disabledMark = Rgb(206, 203, 189),
    .square = Rgb(115, 195, 115),
    .squarePushed = Rgb(24, 138, 24),
    .squareUnchecked = Rgb(231, 231, 231),
    .squareChecked = Rgb(247, 247, 247),
    .radioRing = Rgb(33, 85, 132),
    .radioRingInner = Rgb(181, 195, 206),
    .radioHover = {Rgb(255, 223, 156), Rgb(255, 195, 82), Rgb(255, 203, 99), Rgb(255, 186, 57)},
    .radioHoverDisc = Rgb(247, 239, 222),
    .dotRing = Rgb(156, 203, 148),
    .dotRingDisabled = Rgb(214, 211, 206),
    .dot = Diagonal(Rgb(173, 223, 165), Rgb(41, 170, 33), Rgb(16, 146, 16)),
    .dotDisabled = Diagonal(Rgb(214, 215, 206), Rgb(198, 195, 189), Rgb(198, 190, 181)),
    .groupFrame = Rgb(191, 184, 191),
    .disabledGlyph = Rgb(206, 203, 198),
    .joinedFrame = Rgb(123, 158, 189),
};

// Scheme 1, 2 or 3; any other value gives set 1.
const ColourSet& ColourSetOf(int32_t scheme);

}  // namespace tamrivo
