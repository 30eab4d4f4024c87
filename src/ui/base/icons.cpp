#include "ui/base/icons.h"

namespace tamrivo {

UniqueIcon IconFromImage(const IconImage& image, int width, int height) {
  constexpr DWORD kFormatVersion = 0x30000;
  // The functions take a mutable buffer but only read it.
  auto* bits = const_cast<PBYTE>(image.data.data());
  const auto size = static_cast<DWORD>(image.data.size());
  UniqueIcon icon(CreateIconFromResourceEx(bits, size, TRUE, kFormatVersion,
                                           width ? width : image.width,
                                           height ? height : image.height, LR_DEFAULTCOLOR));
  // An image the sized call refuses gets a second try through the plain call, at the
  // system's icon size; not a 16-bit one.
  if (!icon && image.bitCount != 16)
    icon.reset(CreateIconFromResource(bits, size, TRUE, kFormatVersion));
  return icon;
}

}  // namespace tamrivo
