// Window icons from a form's .ico bytes: the image nearest each size, big and small; bad bytes
// give no icon.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "ui/engine/window.h"
#include "ui/engine/window_icon.h"
#include "ui_support.h"

namespace tamrivo {
namespace {

struct Image {
  int size;
  uint32_t colour;  // 0xAARRGGBB, the same in every pixel
};

// Writes value little-endian into the four bytes starting at at; the vector must already be that
// long, since nothing here grows it.
void Put32(std::vector<uint8_t>& out, std::size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// An .ico file of 32-bit images, each a square of one colour.
std::vector<uint8_t> IconFile(const std::vector<Image>& images) {
  // Six header bytes (type 1 at byte 2, image count at byte 4), then one 16-byte directory entry
  // per image; each image's data is appended after the directory.
  std::vector<uint8_t> file(6 + 16 * images.size());
  file[2] = 1;
  file[4] = static_cast<uint8_t>(images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    const int n = images[i].size;
    // Each row of the 1-bit mask is padded to four bytes: 16 gives 4 and 48 gives (48 + 31) / 32 *
    // 4 = 8, so a 16-pixel image takes 40 + 1024 + 64 = 1128 bytes.
    const std::size_t maskRow = static_cast<std::size_t>((n + 31) / 32 * 4);
    const std::size_t bytes =
        40 + static_cast<std::size_t>(n * n * 4) + maskRow * static_cast<std::size_t>(n);
    const std::size_t entry = 6 + 16 * i, offset = file.size();
    file[entry] = file[entry + 1] = static_cast<uint8_t>(n);
    file[entry + 4] = 1;
    file[entry + 6] = 32;
    Put32(file, entry + 8, static_cast<uint32_t>(bytes));
    Put32(file, entry + 12, static_cast<uint32_t>(offset));
    file.resize(offset + bytes, 0);
    Put32(file, offset, 40);
    Put32(file, offset + 4, static_cast<uint32_t>(n));
    // An icon's bitmap header counts the colour rows and the mask rows together, hence twice the
    // side.
    Put32(file, offset + 8, static_cast<uint32_t>(2 * n));
    file[offset + 12] = 1;
    file[offset + 14] = 32;
    // Every pixel has the same colour, so the bottom-up row order does not matter, and the mask
    // stays zero from the resize.
    for (int p = 0; p < n * n; ++p)
      Put32(file, offset + 40 + static_cast<std::size_t>(p) * 4, images[i].colour);
  }
  return file;
}

// The width of an icon's image and the colour of its first pixel (0xRRGGBB).
std::pair<int, uint32_t> Look(HICON icon) {
  ICONINFO info{};
  // A null icon, or one whose parts cannot be read, gives width 0, which no expected width
  // matches.
  if (!icon || !GetIconInfo(icon, &info)) return {0, 0};
  // GetIconInfo hands the caller new colour and mask bitmaps; the mask is held only so that it is
  // not left behind.
  UniqueBitmap colour(info.hbmColor), mask(info.hbmMask);
  BITMAP bitmap{};
  GetObjectW(colour.get(), sizeof bitmap, &bitmap);
  BITMAPINFO format{};
  // A negative height asks for top-down rows, so pixels[0] is the top-left pixel.
  format.bmiHeader = {sizeof(BITMAPINFOHEADER), bitmap.bmWidth, -bitmap.bmHeight, 1, 32, BI_RGB};
  std::vector<uint32_t> pixels(static_cast<std::size_t>(bitmap.bmWidth * bitmap.bmHeight));
  WindowDc screen(nullptr);
  GetDIBits(screen.get(), colour.get(), 0, static_cast<UINT>(bitmap.bmHeight), pixels.data(),
            &format, DIB_RGB_COLORS);
  // Alpha is masked off, so kGreen, 0xFF00FF00, reads as 0x00FF00.
  return {bitmap.bmWidth, pixels.empty() ? 0 : pixels[0] & 0xFFFFFF};
}

constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;
// The sizes are out of order, so the choice cannot rest on the directory order.
const std::vector<uint8_t> kThreeSizes = IconFile({{16, kRed}, {48, kBlue}, {32, kGreen}});

// Whichever image is taken, the icon comes back at the wanted width: for 24 the smallest larger
// image, the green 32, is drawn 24 wide; for 64 none is larger, so the blue 48 is drawn 64 wide.
TEST(WindowIcon, TakesTheNearestImage) {
  struct Case {
    int wanted;
    uint32_t colour;
  };
  // clang-format off
  const Case cases[] = {
      {16, 0xFF0000}, {32, 0x00FF00}, {48, 0x0000FF},
      {24, 0x00FF00},  // the smallest larger one
      {64, 0x0000FF},  // none larger: the largest
  };
  // clang-format on
  for (const Case& c : cases) {
    UniqueIcon icon = IconFromIconFile(kThreeSizes.data(), kThreeSizes.size(), c.wanted, c.wanted);
    EXPECT_EQ(Look(icon.get()), std::make_pair(c.wanted, c.colour)) << c.wanted;
  }
}

// The cases are no bytes, a header counting five images with no directory, offsets past the end,
// type 2, and a file cut off inside the second directory entry, which spans bytes 22 to 37.
TEST(WindowIcon, BadBytesGiveNoIcon) {
  std::vector<uint8_t> pastTheEnd = kThreeSizes;
  // Every entry's offset field points far beyond the data.
  for (std::size_t i = 0; i < 3; ++i) Put32(pastTheEnd, 6 + 16 * i + 12, 0x7FFFFFF0);
  std::vector<uint8_t> notAnIcon = kThreeSizes;
  notAnIcon[2] = 2;  // a cursor file
  const std::vector<uint8_t> cases[] = {
      {},
      {0, 0, 1, 0, 5, 0},
      pastTheEnd,
      notAnIcon,
      std::vector<uint8_t>(kThreeSizes.begin(), kThreeSizes.begin() + 30)};
  for (const auto& bytes : cases) {
    EXPECT_FALSE(IconFromIconFile(bytes.data(), bytes.size(), 32, 32)) << bytes.size();
  }
}

const std::vector<uint8_t> kFormIcon = IconFile({{16, kRed}, {32, kGreen}});
constexpr std::array<ControlRecord, 0> kNoControls{};

// With metrics of 32 and 16, the big icon comes from the green 32 image and the small one from the
// red 16 image, each at its system size.
TEST(WindowIcon, AWindowShowsItsFormsIconBigAndSmall) {
  const Form form{.name = "WithIcon",
                  .title = "图标",
                  .left = 210,
                  .top = 210,
                  .width = 200,
                  .height = 120,
                  .placement = Placement::Stored,
                  .visible = true,
                  .inTaskbar = true,
                  .icon = [] { return std::span<const uint8_t>(kFormIcon); },
                  .controls = kNoControls};
  ASSERT_TRUE(LoadWindow(form));
  HWND window = test::NativeWindow(form);
  const auto big = Look(reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_BIG, 0)));
  const auto small = Look(reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_SMALL, 0)));
  EXPECT_EQ(big.first, GetSystemMetrics(SM_CXICON));
  EXPECT_EQ(small.first, GetSystemMetrics(SM_CXSMICON));
  EXPECT_EQ(big.second, 0x00FF00u);
  EXPECT_EQ(small.second, 0xFF0000u);
  test::Unload(form);
}

}  // namespace
}  // namespace tamrivo
