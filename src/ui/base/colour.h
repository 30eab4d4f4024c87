// Colours as the forms and the themed look write them: 0x00BBGGRR, the layout of a COLORREF,
// so a colour passes to GDI unchanged. No Win32 types here.
#pragma once

#include <cstdint>

namespace tamrivo {

using Colour = uint32_t;

constexpr Colour Rgb(uint8_t red, uint8_t green, uint8_t blue) {
  return static_cast<Colour>(red) | static_cast<Colour>(green) << 8 |
         static_cast<Colour>(blue) << 16;
}

// Stands for the system's button-face colour, which is read when the colour is used.
inline constexpr Colour kButtonFace = 0xFF000000;
inline constexpr Colour kBlack = Rgb(0, 0, 0);
inline constexpr Colour kWhite = Rgb(255, 255, 255);
inline constexpr Colour kRed = Rgb(255, 0, 0);

}  // namespace tamrivo
