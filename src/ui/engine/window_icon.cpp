/*
 * Builds the big and small icons a window shows at the system icon sizes for its DPI. Each icon
 * comes from the form's .ico bytes, or from the program's resource icon when the form has no icon
 * or no usable image at that size. SetWindowIcons sends both icons to the window, then keeps them
 * in the WindowInstance in place of the ones it held before.
 */
#include "ui/engine/window_icon.h"

#include "services/icon_file.h"
#include "ui/base/dpi.h"
#include "ui/base/icons.h"

namespace tamrivo {

UniqueIcon IconFromIconFile(const uint8_t* bytes, std::size_t size, int width, int height) {
  // A window's icon comes from an icon file (type 1), never from a cursor file.
  if (!bytes || size < 4 || bytes[2] != 1 || bytes[3] != 0) return {};
  // The image is chosen by width alone; the height is only passed on to the conversion into an
  // icon.
  const std::optional<IconImage> image = ChooseIconImageForSize({bytes, size}, width);
  if (!image) return {};
  return IconFromImage(*image, width, height);
}

UniqueIcon ProgramIcon(int width, int height) {
  return UniqueIcon(static_cast<HICON>(
      LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, width, height, 0)));
}

void SetWindowIcons(WindowInstance& window) {
  const Form& form = *window.form;
  // Both sizes are square: the width metric is used for the width and the height.
  const int big = SystemMetricForDpi(SM_CXICON, window.dpi);
  const int small = SystemMetricForDpi(SM_CXSMICON, window.dpi);
  UniqueIcon bigIcon, smallIcon;
  if (form.icon) {
    const std::span<const uint8_t> bytes = form.icon();
    bigIcon = IconFromIconFile(bytes.data(), bytes.size(), big, big);
    smallIcon = IconFromIconFile(bytes.data(), bytes.size(), small, small);
  }
  if (!bigIcon) bigIcon = ProgramIcon(big, big);
  if (!smallIcon) smallIcon = ProgramIcon(small, small);
  SendMessageW(window.hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon.get()));
  SendMessageW(window.hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon.get()));
  // The window no longer shows the old ones.
  window.bigIcon = std::move(bigIcon);
  window.smallIcon = std::move(smallIcon);
}

}  // namespace tamrivo
