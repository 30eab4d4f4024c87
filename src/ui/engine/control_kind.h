// What the engine asks of each kind of control: one row per kind, with its native class and
// styles, what it does once created, which property holds its text, which native notification
// raises its event, what its access key and the keyboard do with it, whether it holds other
// controls and passes their notifications up, its own messages, properties and state, and how
// it is coloured. The engine reads the row instead of switching on the kind; it does not know
// the rows themselves: the table is handed to it once, before the first window is loaded
// (UseControlKinds). Internal to the layer.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>

#include "ui/engine/form.h"
#include "ui/engine/window.h"
#include "ui/engine/window_instance.h"

namespace tamrivo {

// The numbered property that holds the kind's text.
enum class TextProperty : uint8_t { None, Content, ButtonCaption, Caption };

// The native notification that raises the control's event (its event number 0).
enum class EventSource : uint8_t {
  None,
  ContentChange,  // EN_CHANGE: text changed
  Click,          // BN_CLICKED: clicked, after the kind's click action
  SpinnerStep,    // UDN_DELTAPOS: pressed, with +1 for the upper arrow and -1 for the lower
  TimerTick,      // WM_TIMER of the window: tick
};

// What Alt with the letter marked in the control's caption does.
enum class AccessKeyAction : uint8_t {
  None,
  Click,        // the kind's click action, then its clicked event
  FocusNext,    // the focus goes to the next control in Tab order (labels)
  FocusInside,  // the focus goes to the first control it holds (group boxes)
};

enum class Colouring : uint8_t {
  System,       // the system's own colours
  Own,          // the form's text colour on the form's background
  Transparent,  // the form's text colour over whatever lies behind
};

struct NativeStyle {
  DWORD style = 0;
  DWORD exStyle = 0;
};

struct ControlKindTraits {
  ControlKind kind;            // the row's kind; the table is checked to be in enum order
  const wchar_t* nativeClass;  // null: no window of its own (a timer ticks on its window)
  DWORD style;
  DWORD exStyle;
  // Styles that the record's kind settings add (alignment, border, wrapping); may be null.
  NativeStyle (*settingsStyle)(const ControlSettings& settings);
  // The native window's height for the record, given the height of its place at the DPI;
  // null for that height.
  int32_t (*creationHeight)(const ControlRecord& record, int32_t placeHeight, UINT dpi);
  // Runs once the native control exists and has its font; may be null.
  void (*setUp)(ControlInstance& control);
  // Fits the control to its place (relative to its parent) and its font at the DPI: after
  // setUp, and again after each change of the window's DPI. Each time the native window has
  // just been given its place with the height creationHeight gives, and then its font. May be
  // null.
  void (*layOut)(ControlInstance& control, const RECT& place, UINT dpi);

  TextProperty text;
  bool checkable;  // has the checked property
  bool selection;  // has the selected-item property
  bool period;     // has the timer period property

  EventSource event;
  // What a click (or the access key) does to the control's state before the clicked event;
  // may be null. Check boxes and radio buttons change state in our hands, not the control's,
  // so that a click and an access key behave alike.
  void (*clickAction)(WindowInstance& window, int32_t index);

  AccessKeyAction accessKey;
  bool selectAllOnFocus;  // reached by Tab, its whole content is selected
  bool arrowsMoveChoice;  // the arrow keys move the choice among its siblings of the same kind
  // Whether the focused control takes Esc or Enter itself (an open list, a multi-line box);
  // may be null for never.
  bool (*wantsKey)(HWND control, UINT key);

  // A key message offered to the kind before the window's own keys, while the focus lies in
  // the control or a window inside it (a browser's page); true when the kind took it, and then
  // the message goes no further. May be null.
  bool (*offerKey)(ControlInstance& control, const MSG& message);

  // Holds other controls: created before them, passes their notifications up to the window,
  // and fills its own inside.
  bool container;
  // The layer's own handling of the control's messages, stacked on the native procedure; null
  // for none. Returns true when it has answered the message in `result`.
  bool (*message)(WindowInstance& window, int32_t index, UINT message, WPARAM wParam, LPARAM lParam,
                  LRESULT& result);
  // Registers the native class before the first control of the kind is made, for a kind with a
  // class of its own; may be null.
  void (*registerClass)();

  // The kind's own numbered properties, from ownPropertiesFrom up, which its state (the
  // control's `state`) keeps rather than the native control; null for none. A property the
  // kind does not have reads as 0 and its write does nothing.
  int32_t ownPropertiesFrom;
  PropertyValue (*readOwn)(const ControlInstance& control, int32_t property);
  void (*writeOwn)(ControlInstance& control, int32_t property, const PropertyValue& value);

  Colouring colours;
};

// Hands the engine the kind table: one row per ControlKind, each at its kind's number. Until it
// has one, the engine loads no window. The table outlives every window.
void UseControlKinds(std::span<const ControlKindTraits> table);
bool HasControlKinds();

// The row of the kind; an empty row for a kind the table lacks.
const ControlKindTraits& KindTraits(ControlKind kind);

}  // namespace tamrivo
