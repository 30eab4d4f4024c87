/*
 * Builds native menus from a form's flat menu list, where an item's sub-items are the items of a
 * deeper level that follow it. BuildMenuBar walks the visible top-level items, and each one with
 * sub-items becomes a pop-up through BuildPopupMenu, which recurses through AppendSubItems, so
 * sub-menus nest as deep as the levels go. Each item's command is kMenuCommandBase plus its form
 * index, and MenuItemOfCommand maps a command back to that index.
 */
#include "ui/engine/menu.h"

#include <utility>

#include "ui/base/text_encoding.h"

namespace tamrivo {
namespace {

bool AppendItem(HMENU menu, const MenuItemRecord& item, int32_t index, HMENU popup = nullptr) {
  // A "-" caption gives a separator, with no command, state or caption.
  if (item.caption && std::string_view(item.caption) == "-") {
    return AppendMenuW(menu, MF_SEPARATOR, 0, nullptr) != FALSE;
  }
  UINT flags = MF_STRING | (item.disabled ? MF_GRAYED : 0) | (item.checked ? MF_CHECKED : 0);
  UINT_PTR id = kMenuCommandBase + static_cast<UINT_PTR>(index);
  if (popup) {
    flags |= MF_POPUP;
    // With MF_POPUP, AppendMenuW takes the sub-menu's handle in place of a command id.
    id = reinterpret_cast<UINT_PTR>(popup);
  }
  return AppendMenuW(menu, flags, id, WideFromGbk(item.caption).c_str()) != FALSE;
}

// The index after the items under `item`: those of a deeper level that follow it.
std::size_t EndOfSubItems(const Form& form, std::size_t item) {
  std::size_t i = item + 1;
  while (i < form.menu.size() && form.menu[i].level > form.menu[item].level) ++i;
  return i;
}

bool HasSubItems(const Form& form, std::size_t item) {
  return EndOfSubItems(form, item) > item + 1;
}

// Fills `menu` with the items under `parent`; one with items under it brings them as a
// sub-menu, and a hidden one leaves out everything under it too.
void AppendSubItems(HMENU menu, const Form& form, std::size_t parent) {
  const std::size_t end = EndOfSubItems(form, parent);
  // Stepping to EndOfSubItems(i) skips i's own sub-items, so only direct children are appended
  // here; deeper ones arrive through the recursive BuildPopupMenu.
  for (std::size_t i = parent + 1; i < end; i = EndOfSubItems(form, i)) {
    const MenuItemRecord& item = form.menu[i];
    const auto index = static_cast<int32_t>(i);
    if (item.hidden) continue;
    if (!HasSubItems(form, i)) {
      AppendItem(menu, item, index);
      continue;
    }
    if (UniqueMenu popup = BuildPopupMenu(form, index))
      AppendSubMenu(menu, item, index, std::move(popup));
  }
}

}  // namespace

bool AppendSubMenu(HMENU menu, const MenuItemRecord& item, int32_t index, UniqueMenu popup) {
  if (!AppendItem(menu, item, index, popup.get())) return false;  // the holder destroys it
  popup.release();                                                // the menu owns it now
  return true;
}

UniqueMenu BuildMenuBar(const Form& form) {
  UniqueMenu bar;
  for (std::size_t i = 0; i < form.menu.size(); ++i) {
    const MenuItemRecord& item = form.menu[i];
    if (item.level != 0 || item.hidden) continue;
    // The bar is created only on the first visible top-level item, so a form without one gets
    // null.
    if (!bar) bar.reset(CreateMenu());
    if (!bar) return {};
    if (HasSubItems(form, i)) {
      if (UniqueMenu popup = BuildPopupMenu(form, static_cast<int32_t>(i))) {
        AppendSubMenu(bar.get(), item, static_cast<int32_t>(i), std::move(popup));
      }
    } else {
      AppendItem(bar.get(), item, static_cast<int32_t>(i));
    }
  }
  return bar;
}

UniqueMenu BuildPopupMenu(const Form& form, int32_t topLevel) {
  if (topLevel < 0 || static_cast<std::size_t>(topLevel) >= form.menu.size()) return {};
  UniqueMenu popup(CreatePopupMenu());
  if (popup) AppendSubItems(popup.get(), form, static_cast<std::size_t>(topLevel));
  return popup;
}

int32_t MenuItemOfCommand(const Form& form, UINT command) {
  // The check keeps the unsigned subtraction from wrapping; command 20003 gives index 3, kept only
  // when the form has more than three items.
  if (command < kMenuCommandBase) return -1;
  const UINT index = command - kMenuCommandBase;
  return index < form.menu.size() ? static_cast<int32_t>(index) : -1;
}

}  // namespace tamrivo
