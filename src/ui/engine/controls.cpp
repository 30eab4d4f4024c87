#include "ui/engine/controls.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "ui/base/callback_guard.h"
#include "ui/base/dpi.h"
#include "ui/base/text_encoding.h"
#include "ui/engine/control_kind.h"
#include "ui/engine/window.h"

namespace tamrivo {
namespace {

constexpr int kControlIdBase = 1000;
// The layer's place among the procedures stacked on a control.
constexpr UINT_PTR kLayerSubclassId = 1;

COLORREF ColourRef(Colour colour) {
  return colour == kButtonFace ? GetSysColor(COLOR_BTNFACE) : static_cast<COLORREF>(colour);
}

// The layer's own handling of a control's messages, stacked on the native procedure and on
// whatever else is stacked there (the themed look, for one); each leaves without cutting the
// others out.
LRESULT CALLBACK LayerControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                  DWORD_PTR) noexcept {
  return Guarded([&] {
    if (message == WM_NCDESTROY) {
      RemoveWindowSubclass(hwnd, LayerControlProc, kLayerSubclassId);
      return DefSubclassProc(hwnd, message, wParam, lParam);
    }
    WindowInstance* window = FindInstance(hwnd);
    const int32_t index = window ? window->ControlIndexOf(hwnd) : -1;
    if (index >= 0 && window->controls[static_cast<std::size_t>(index)].hwnd == hwnd) {
      const ControlKindTraits& traits =
          KindTraits(window->controls[static_cast<std::size_t>(index)].kind());
      LRESULT result = 0;
      if (traits.message && traits.message(*window, index, message, wParam, lParam, result))
        return result;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
  });
}

// The font the control shows at the DPI: the form's own, or the system's default GUI font,
// each at the height the DPI gives it. The default font is made at the system DPI, so only a
// window at another DPI needs a copy of its own. A font the control had made goes once the
// control no longer uses it.
void ApplyFont(ControlInstance& control, UINT dpi, bool redraw) {
  const FontSpec* own = control.record->settings.font;
  UniqueFont made;
  if (own) {
    made.reset(CreateFontW(Scale(own->height, dpi), 0, 0, 0, own->weight, FALSE, FALSE, FALSE,
                           static_cast<DWORD>(own->charset), OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                           WideFromGbk(own->face).c_str()));
  }
  auto font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  if (const UINT systemDpi = SystemDpi(); !made && dpi != systemDpi) {
    LOGFONTW scaled{};
    if (GetObjectW(font, sizeof scaled, &scaled) == sizeof scaled) {
      scaled.lfHeight = MulDiv(scaled.lfHeight, static_cast<int>(dpi), static_cast<int>(systemDpi));
      made.reset(CreateFontIndirectW(&scaled));
    }
  }
  if (made) font = made.get();
  SendMessageW(control.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw);
  control.font = std::move(made);
}

// The native window's height for a place at the DPI: the kind may want another.
int NativeHeight(const ControlRecord& record, const RECT& place, UINT dpi) {
  const auto creationHeight = KindTraits(record.kind).creationHeight;
  return creationHeight ? creationHeight(record, place.bottom - place.top, dpi)
                        : place.bottom - place.top;
}

// Whether each parent's children are its controls alone, in form order from the top: then
// stacking them would move nothing. Windows made in turn usually stand so already.
bool StandInFormOrder(const WindowInstance& window) {
  struct Stack {
    HWND parent;
    HWND lowest;  // the last of its controls seen so far
  };
  std::vector<Stack> stacks;
  for (const ControlInstance& control : window.controls) {
    if (!control.hwnd) continue;
    const int32_t parentIndex = control.record->parent;
    HWND parent = parentIndex == kNoParent
                      ? window.hwnd
                      : window.controls[static_cast<std::size_t>(parentIndex)].hwnd;
    auto stack = std::find_if(stacks.begin(), stacks.end(),
                              [&](const Stack& s) { return s.parent == parent; });
    if (stack == stacks.end()) stack = stacks.insert(stacks.end(), {parent, nullptr});
    if (GetWindow(control.hwnd, GW_HWNDPREV) != stack->lowest) return false;
    stack->lowest = control.hwnd;
  }
  return std::all_of(stacks.begin(), stacks.end(),
                     [](const Stack& s) { return GetWindow(s.lowest, GW_HWNDNEXT) == nullptr; });
}

bool CreateControl(WindowInstance& window, int32_t index) {
  ControlInstance& control = window.controls[static_cast<std::size_t>(index)];
  const ControlRecord& record = *control.record;
  const ControlKindTraits& traits = KindTraits(record.kind);
  if (!traits.nativeClass) return true;  // a timer ticks on its window
  if (traits.registerClass) traits.registerClass();

  HWND parent = window.hwnd;
  if (record.parent != kNoParent)
    parent = window.controls[static_cast<std::size_t>(record.parent)].hwnd;
  const NativeStyle fromSettings =
      traits.settingsStyle ? traits.settingsStyle(record.settings) : NativeStyle{};
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS | traits.style | fromSettings.style;
  if (record.disabled) style |= WS_DISABLED;
  if (record.tabStop) style |= WS_TABSTOP;
  const RECT place = ControlRect(record, window.dpi);
  const std::wstring text = WideFromGbk(record.text);
  control.hwnd = CreateWindowExW(
      traits.exStyle | fromSettings.exStyle, traits.nativeClass, text.c_str(), style, place.left,
      place.top, place.right - place.left, NativeHeight(record, place, window.dpi), parent,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kControlIdBase + index)),
      GetModuleHandleW(nullptr), nullptr);
  if (!control.hwnd) return false;

  ApplyFont(control, window.dpi, false);
  const ControlSettings& s = record.settings;
  if (s.background != kButtonFace)
    control.background.reset(CreateSolidBrush(ColourRef(s.background)));

  if (traits.setUp) traits.setUp(control);
  if (traits.layOut) traits.layOut(control, place, window.dpi);
  if (traits.message && !SetWindowSubclass(control.hwnd, LayerControlProc, kLayerSubclassId, 0))
    return false;
  return true;
}

}  // namespace

bool CreateControls(WindowInstance& window) {
  const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX),
                                     ICC_UPDOWN_CLASS | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&classes);

  const auto& records = window.form->controls;
  window.controls.clear();
  window.controls.reserve(records.size());
  for (const ControlRecord& record : records) {
    ControlInstance& control = window.controls.emplace_back();
    control.record = &record;
    control.visible = record.visible;
    control.disabled = record.disabled;
    control.left = record.left;
    control.top = record.top;
    control.width = record.width;
    control.height = record.height;
  }

  // In form order, except that a parent comes before its children: a group box is listed
  // after the controls it holds.
  const std::size_t count = records.size();
  std::vector<bool> created(count, false);
  for (std::size_t done = 0; done < count;) {
    const std::size_t before = done;
    for (std::size_t i = 0; i < count; ++i) {
      if (created[i]) continue;
      const int32_t parent = records[i].parent;
      if (parent != kNoParent) {
        if (parent < 0 || static_cast<std::size_t>(parent) >= count ||
            !KindTraits(records[parent].kind).container) {
          return false;
        }
        if (!created[static_cast<std::size_t>(parent)]) continue;
      }
      if (!CreateControl(window, static_cast<int32_t>(i))) return false;
      created[i] = true;
      ++done;
    }
    if (done == before) return false;  // parents that contain each other
  }

  StackInFormOrder(window);
  for (std::size_t i = 0; i < count; ++i) {
    if (KindTraits(records[i].kind).period)
      SetTimerPeriod(window, static_cast<int32_t>(i), records[i].settings.period);
  }
  return true;
}

void StackInFormOrder(const WindowInstance& window) {
  if (StandInFormOrder(window)) return;
  // Each goes to the bottom in turn, so the first lies on top.
  for (const ControlInstance& control : window.controls) {
    if (control.hwnd) {
      SetWindowPos(control.hwnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
  }
}

void ShowVisibleControls(const WindowInstance& window) {
  for (const ControlInstance& control : window.controls) {
    if (control.hwnd && control.visible) ShowWindow(control.hwnd, SW_SHOWNA);
  }
}

RECT ControlRect(const ControlRecord& record, UINT dpi) {
  return ScaleRect(
      {record.left, record.top, record.left + record.width, record.top + record.height}, dpi);
}

RECT DesignPlace(const WindowInstance& window, HWND control) {
  RECT place{};
  GetWindowRect(control, &place);
  MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
  return UnscaleRect(place, window.dpi);
}

void ChangeControlsDpi(WindowInstance& window, UINT dpi) {
  // Where each control lies now, in the form's numbers, before anything moves: a handler may
  // have moved it since the form placed it.
  std::vector<RECT> places(window.controls.size());
  for (std::size_t i = 0; i < window.controls.size(); ++i) {
    if (window.controls[i].hwnd) places[i] = DesignPlace(window, window.controls[i].hwnd);
  }
  window.dpi = dpi;
  for (std::size_t i = 0; i < window.controls.size(); ++i) {
    ControlInstance& control = window.controls[i];
    if (!control.hwnd) continue;
    const RECT place = ScaleRect(places[i], dpi);
    SetWindowPos(control.hwnd, nullptr, place.left, place.top, place.right - place.left,
                 NativeHeight(*control.record, place, dpi), SWP_NOZORDER | SWP_NOACTIVATE);
    ApplyFont(control, dpi, false);
    if (const auto layOut = KindTraits(control.kind()).layOut) layOut(control, place, dpi);
  }
}

HBRUSH ControlColours(const WindowInstance& window, int32_t index, HDC dc) {
  const ControlInstance& control = window.controls[static_cast<std::size_t>(index)];
  const ControlSettings& s = control.record->settings;
  switch (KindTraits(control.kind()).colours) {
    case Colouring::Own:
      SetTextColor(dc, ColourRef(s.textColour));
      SetBkColor(dc, ColourRef(s.background));
      return control.background ? control.background.get() : GetSysColorBrush(COLOR_BTNFACE);
    case Colouring::Transparent:
      SetTextColor(dc, ColourRef(s.textColour));
      SetBkMode(dc, TRANSPARENT);
      return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    case Colouring::System: break;
  }
  return nullptr;
}

void SetTimerPeriod(WindowInstance& window, int32_t index, int32_t period) {
  if (period < 0) period = 0;
  ControlInstance& timer = window.controls[static_cast<std::size_t>(index)];
  if (period == timer.period) return;
  if (timer.period > 0) KillTimer(window.hwnd, TimerIdOf(index));
  timer.period = period;
  // A timer the system refuses would never tick: it reads back as stopped.
  if (period > 0 && !SetTimer(window.hwnd, TimerIdOf(index), static_cast<UINT>(period), nullptr)) {
    timer.period = 0;
  }
}

void ClickControl(WindowInstance& window, int32_t index) {
  if (auto action =
          KindTraits(window.controls[static_cast<std::size_t>(index)].kind()).clickAction) {
    action(window, index);
  }
  RaiseEvent(*window.form, index, kClicked);
}

std::wstring NativeText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  if (length <= 0) return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(window, text.data(), length + 1);
  text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
  return text;
}

}  // namespace tamrivo
