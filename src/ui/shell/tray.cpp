#include "ui/shell/tray.h"

#include <windows.h>
#include <shellapi.h>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "services/icon_file.h"
#include "ui/base/dpi.h"
#include "ui/base/handles.h"
#include "ui/base/icons.h"
#include "ui/base/text_encoding.h"
#include "ui/engine/menu.h"
#include "ui/engine/window.h"
#include "ui/engine/window_instance.h"
#include "ui/engine/window_proc.h"

namespace tamrivo {
namespace {

constexpr size_t kTipBytes = 62;
constexpr UINT kTrayFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;  // 7

HWND NativeWindowOf(const Form& window) {
  const WindowInstance* instance = FindInstance(window);
  return instance ? instance->hwnd : nullptr;
}

// A window's icon in the notification area: the image it owns, the tip, and whether the shell
// holds the icon now (a failed add leaves it out; the next call, or the shell's restart, adds
// it again).
struct TrayIconState {
  HWND window = nullptr;
  UniqueIcon icon;
  std::wstring tip;
  bool shown = false;
};

// Part of the process-wide state: one entry per window that has been given an icon, until the
// window is destroyed.
std::vector<TrayIconState> g_icons;

TrayIconState* StateOf(HWND window) {
  for (TrayIconState& state : g_icons) {
    if (state.window == window) return &state;
  }
  return nullptr;
}

// The first, smallest form of the record, which every shell takes.
NOTIFYICONDATAW TrayRecord(HWND window) {
  NOTIFYICONDATAW record = {};
  record.cbSize = NOTIFYICONDATAW_V1_SIZE;
  record.hWnd = window;
  record.uID = kTrayIconId;
  return record;
}

bool SendToShell(DWORD command, HWND window, const TrayIconState& state) {
  NOTIFYICONDATAW record = TrayRecord(window);
  record.uFlags = kTrayFlags;
  record.uCallbackMessage = kTrayCallbackMessage;
  record.hIcon = state.icon.get();
  state.tip.copy(record.szTip, kTipBytes);  // at most 62 characters: the rest stays 0
  return Shell_NotifyIconW(command, &record);
}

void DeleteFromShell(HWND window) {
  NOTIFYICONDATAW record = TrayRecord(window);
  Shell_NotifyIconW(NIM_DELETE, &record);
}

// The tray event type of a mouse notification from the shell; 0 for those that raise none.
int32_t TrayEventType(UINT notification) {
  switch (notification) {
    case WM_LBUTTONUP: return kTrayClick;
    case WM_LBUTTONDBLCLK: return kTrayDoubleClick;
    case WM_RBUTTONUP:
    case WM_CONTEXTMENU: return kTrayMenuRequest;
    default: return 0;
  }
}

bool IsGbkLeadByte(char byte) {
  const auto b = static_cast<uint8_t>(byte);
  return b >= 0x81 && b <= 0xFE;
}

// The file's image of the width of a small icon in the notification area (16 pixels at 96
// dpi), else its last image, as an icon of the image's own size; when Windows cannot make
// that one, the same for the width of a big icon (32 at 96 dpi). Empty when the bytes give
// no icon. The area lies on the primary monitor, so the DPI is the system's, whatever the
// window's is; the shell fits an icon of another size to its slots.
UniqueIcon TrayIconFromBytes(std::span<const uint8_t> file) {
  const UINT dpi = SystemDpi();
  for (const int width :
       {SystemMetricForDpi(SM_CXSMICON, dpi), SystemMetricForDpi(SM_CXICON, dpi)}) {
    if (std::optional<IconImage> image = ChooseIconImage(file, width)) {
      if (UniqueIcon icon = IconFromImage(*image)) return icon;
    }
  }
  return {};
}

// The tray's messages to a top-level window. Notifications for another icon, or with a mouse
// message it does not know, raise nothing.
bool TrayMessage(WindowInstance& window, UINT message, WPARAM wParam, LPARAM lParam,
                 LRESULT& result) {
  result = 0;
  if (message == kTrayCallbackMessage) {
    // The shell names our icon in wParam, and puts the mouse message in lParam's low word with
    // nothing or (a newer shell) the icon's identifier above it. Anything else is not ours.
    const auto value = static_cast<uintptr_t>(lParam);
    const uintptr_t above = value >> 16;
    if (wParam != kTrayIconId || (above != 0 && above != kTrayIconId)) return true;
    if (int32_t type = TrayEventType(LOWORD(value)))
      RaiseEvent(*window.form, kWindowItself, kTrayEvent, type);
    return true;
  }
  // The shell announces its (re)start with a registered message: the icons it held are gone.
  if (message < 0xC000) return false;
  TrayIconState* state = StateOf(window.hwnd);
  if (!state || !state->icon || message != RegisterWindowMessageW(L"TaskbarCreated")) return false;
  // A shell that still knows the icon refuses to add it twice; then it only needs updating.
  state->shown =
      SendToShell(NIM_ADD, window.hwnd, *state) || SendToShell(NIM_MODIFY, window.hwnd, *state);
  return true;
}

// The window is being destroyed: its icon leaves the notification area.
void RemoveTrayIcon(WindowInstance& window) {
  for (auto state = g_icons.begin(); state != g_icons.end(); ++state) {
    if (state->window != window.hwnd) continue;
    if (state->shown) DeleteFromShell(state->window);
    g_icons.erase(state);
    return;
  }
}

}  // namespace

std::wstring TrayTip(const char* tip) {
  const std::string_view text = tip ? tip : "";
  size_t length = 0;
  while (length < text.size()) {
    const size_t step = IsGbkLeadByte(text[length]) ? 2 : 1;
    if (length + step > kTipBytes || length + step > text.size()) break;
    length += step;
  }
  return WideFromGbk(text.substr(0, length));
}

bool SetTrayIcon(const Form& window, std::span<const uint8_t> bytes, const char* tip) {
  HWND hwnd = NativeWindowOf(window);
  if (!hwnd) return false;
  UniqueIcon icon = TrayIconFromBytes(bytes);
  TrayIconState* known = StateOf(hwnd);
  if (!icon) {
    if (known && known->shown) DeleteFromShell(hwnd);
    if (known) {
      known->icon.reset();
      known->shown = false;
    }
    return false;
  }
  TrayIconState& state = known ? *known : g_icons.emplace_back(TrayIconState{.window = hwnd});
  state.tip = TrayTip(tip);
  // The shell copies the image, so the old one can go as soon as the new one is handed over.
  UniqueIcon old = std::exchange(state.icon, std::move(icon));
  // An icon the shell has lost since (it restarted without saying so) is added again.
  state.shown =
      (state.shown && SendToShell(NIM_MODIFY, hwnd, state)) || SendToShell(NIM_ADD, hwnd, state);
  return state.shown;
}

void PopUpTrayMenu(const Form& window, int32_t menuItem) {
  HWND hwnd = NativeWindowOf(window);
  if (!hwnd) return;
  UniqueMenu menu = BuildPopupMenu(window, menuItem);
  if (!menu || GetMenuItemCount(menu.get()) <= 0) return;

  POINT cursor = {};
  GetCursorPos(&cursor);
  // Even a hidden window must be the foreground window, or the menu would not close when the
  // user clicks elsewhere.
  SetForegroundWindow(hwnd);
  TrackPopupMenu(menu.get(), TPM_RIGHTALIGN, cursor.x - 5, cursor.y - 5, 0, hwnd, nullptr);
  // Lets the next pop-up close properly too.
  PostMessageW(hwnd, WM_NULL, 0, 0);
}

void ListenForTrayMessages() {
  AddWindowListener({.message = TrayMessage, .destroying = RemoveTrayIcon});
}

void RemoveTrayIcons() {
  for (const TrayIconState& state : g_icons) {
    if (state.shown) DeleteFromShell(state.window);
  }
  g_icons.clear();
}

}  // namespace tamrivo
