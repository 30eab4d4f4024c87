// Forms: a window described as plain data. One window record, the control records in form
// order (the first lies on top; reversed, they give the Tab order) and the menu items.
// The layer (window.h) turns a form into a live window. No Win32 types here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "ui/base/colour.h"

namespace tamrivo {

// The handler bound to an event: no argument, one integer argument (a spinner's direction, a
// tray event's type), or a bool result (the close request; false refuses).
struct Handler {
  void (*plain)() = nullptr;
  void (*withArgument)(int32_t) = nullptr;
  bool (*withResult)() = nullptr;

  constexpr Handler() = default;
  constexpr Handler(void (*f)()) : plain(f) {}
  constexpr Handler(void (*f)(int32_t)) : withArgument(f) {}
  constexpr Handler(bool (*f)()) : withResult(f) {}
  constexpr bool bound() const { return plain || withArgument || withResult; }
};

enum class ControlKind : uint8_t {
  EditBox,
  ComboBox,
  PushButton,
  CheckBox,
  RadioButton,
  Label,
  GroupBox,
  Spinner,
  Timer,
  PictureBox,
  TransparentLabel,
  WebView,
};

// A set of kinds, one bit per kind. The window itself has a bit of its own: it shares some
// properties with the controls (window.h).
using KindSet = uint32_t;
constexpr KindSet KindBit(ControlKind kind) { return KindSet{1} << static_cast<unsigned>(kind); }
template <ControlKind... kinds>
inline constexpr KindSet kKindsOf = (KindSet{0} | ... | KindBit(kinds));
inline constexpr KindSet kEveryKind = KindBit(ControlKind::WebView) * 2 - 1;
inline constexpr KindSet kWindowItselfBit = KindSet{1} << 31;

// A control of a form by its index, with the kinds it may have in its type, so that only the
// properties of those kinds compile for it (window.h). A form's list gives each control as one
// of these with its own kind (FormControl below); it converts to a Control of more kinds, never
// of fewer or others.
template <ControlKind... kinds>
class Control {
 public:
  static constexpr KindSet kKinds = kKindsOf<kinds...>;

  template <ControlKind... others>
    requires((kKindsOf<others...> & ~kKindsOf<kinds...>) == 0)
  constexpr Control(Control<others...> other) : index_(other.index()) {}

  constexpr int32_t index() const { return index_; }
  friend constexpr bool operator==(const Control&, const Control&) = default;

 protected:
  constexpr explicit Control(int32_t index) : index_(index) {}

 private:
  int32_t index_;
};

using EditBoxControl = Control<ControlKind::EditBox>;
using ComboBoxControl = Control<ControlKind::ComboBox>;
using TimerControl = Control<ControlKind::Timer>;
using RadioButtonControl = Control<ControlKind::RadioButton>;
using CheckableControl = Control<ControlKind::CheckBox, ControlKind::RadioButton>;
using AnyControl =
    Control<ControlKind::EditBox, ControlKind::ComboBox, ControlKind::PushButton,
            ControlKind::CheckBox, ControlKind::RadioButton, ControlKind::Label,
            ControlKind::GroupBox, ControlKind::Spinner, ControlKind::Timer,
            ControlKind::PictureBox, ControlKind::TransparentLabel, ControlKind::WebView>;
static_assert(AnyControl::kKinds == kEveryKind, "AnyControl names every kind");

// A control named in a form's control list: its kind, and the index type of the list, to which
// it converts, for code that holds controls as numbers (arrays by control, loops, Win32 ids).
template <typename Index, ControlKind kind>
class FormControl : public Control<kind> {
 public:
  constexpr explicit FormControl(Index index) : Control<kind>(index) {}
  constexpr operator Index() const { return static_cast<Index>(this->index()); }
};

// A font of its own; controls without one use the system's default GUI font.
struct FontSpec {
  const char* face;  // GBK
  int32_t height;    // negative: character height in pixels
  int32_t weight;    // 400 normal, 700 bold
  int32_t charset;   // 134 GB2312
};

enum class EditBorder : uint8_t { None, Single, Sunken };
enum class Alignment : uint8_t { Left, Centre, Right };

struct ComboItem {
  const char* text;  // GBK
  int32_t value;     // the item value
};

// The events of a web view, in the order of their numbers.
enum class WebViewEvent : int32_t {
  AboutToNavigate,     // "即将跳转", with the address; false cancels
  NavigateComplete,    // "跳转完毕", with the address
  DownloadBegin,       // "载入开始"
  ProgressChange,      // "载入进度改变", with the percentage
  DownloadComplete,    // "载入完毕"
  DocumentReady,       // "已就绪", with the address
  StatusTextChange,    // "状态文本被改变", with the text
  TitleChange,         // "标题被改变", with the title
  CommandStateChange,  // "命令状态被改变", with 0 forward or 1 back, and whether it is enabled
  AboutToOpenNewWindow,  // "即将打开新窗口"; false cancels
};
inline constexpr std::size_t kWebViewEventCount = 10;

struct WebViewEventArgs {
  const char* text = nullptr;  // GBK: the address, status text or title; null for none
  int32_t number = 0;          // the percentage, or the command
  bool enabled = false;        // the command's state
};

// A handler of a web view's events; its result counts only where false cancels.
using WebViewHandler = bool (*)(WebViewEvent event, const WebViewEventArgs& args);
struct WebViewHandlers {
  WebViewHandler bound[kWebViewEventCount] = {};  // by event number; null for none
};

// Kind settings. Only the fields of the control's kind are read.
struct ControlSettings {
  // edit box
  EditBorder border = EditBorder::None;
  Alignment alignment = Alignment::Left;
  int32_t lengthLimit = 0;  // bytes the user may type; 0 for no limit
  // edit box, labels, buttons
  Colour textColour = kBlack;
  Colour background = kButtonFace;
  const FontSpec* font = nullptr;
  // combo box
  std::span<const ComboItem> items = {};
  int32_t selected = -1;      // initially selected item
  int32_t droppedHeight = 0;  // height of the opened list from the control's top
  // labels: wrap at word boundaries from the top, rather than one line centred vertically
  bool wrap = false;
  // radio button, check box
  bool checked = false;
  // timer: milliseconds, 0 stopped
  int32_t period = 0;
  // web view: its stored settings (services/web_view_settings.h) and the handlers of its events
  std::span<const uint8_t> webView = {};
  // ... or the routine that gives them, for settings that each program supplies itself
  std::span<const uint8_t> (*webViewFrom)() = nullptr;
  const WebViewHandlers* webViewHandlers = nullptr;
};

// Event numbers of controls (all 0 within their kind) and of windows.
enum : int32_t {
  kTextChanged = 0,
  kClicked = 0,
  kPressed = 0,
  kTick = 0,
};
enum : int32_t {
  kCreated = 0,
  kCloseRequest = 1,
  kDestroyEvent = 2,
  kMoved = 3,
  kResized = 4,
  kActivated = 5,
  kDeactivated = 6,
  kFirstActivation = 8,
  kTrayEvent = 9,
  kShown = 10,
  kHidden = 11,
  kResumed = 12,      // the computer has resumed from stand-by or hibernation
  kTimeChanged = 13,  // the system clock or the time zone has been changed
  kSuspending = 14,   // the computer is about to go to stand-by or hibernation
  // Windows asks whether the log-on session may end; a window that binds no handler for it
  // raises its close request instead
  kSessionEnding = 15,
};

inline constexpr int32_t kNoParent = -1;  // the control's parent is the window itself

struct ControlRecord {
  const char* name;      // the system's name, e.g. "CountEdit"
  const char* formName;  // the form's name, e.g. "编辑框2" (GBK)
  ControlKind kind;
  int32_t parent;  // index of a group box or picture box of the same form, or kNoParent
  int32_t left, top, width, height;
  bool visible = true;
  bool disabled = false;
  bool tabStop = false;
  int32_t tabOrder = 0;
  const char* text = nullptr;  // GBK; the caption, content or item-less text
  ControlSettings settings = {};
  Handler event = {};  // the control's event number 0 (text changed, clicked, press, tick)
};

struct MenuItemRecord {
  const char* caption;  // GBK; "-" is a separator
  const char* name;
  int32_t level;  // 0 top level, 1 an item of the preceding top-level item
  bool hidden = false;
  bool disabled = false;
  bool checked = false;
  Handler selected = {};
};

// Where the window first shows: its stored place, centred on the screen, or in the bottom
// right corner of the work area, by the notification area.
enum class Placement : uint8_t { Stored, Centred, BottomRight };

struct WindowEvents {
  Handler created;
  Handler closeRequest;
  Handler trayEvent;
  Handler destroyed;
  Handler moved;
  Handler resized;
  Handler resumed;
  Handler timeChanged;
  Handler suspending;
  Handler sessionEnding;
};

struct Form {
  const char* name;       // e.g. "MainWindow"
  const char* title;      // GBK
  int32_t left, top;      // stored place (unused when centred)
  int32_t width, height;  // outer size
  Placement placement;
  bool minimizeBox, maximizeBox;
  bool visible;  // shown at creation
  bool inTaskbar;
  bool escCloses;
  bool enterMovesFocus;
  // Stays above every window that is not itself always on top.
  bool alwaysOnTop = false;
  // False: showing it leaves the active window active, and the focus where the user types.
  bool activatesWhenShown = true;
  // False: the caption has neither close box nor system menu.
  bool closeBox = true;
  // The bytes of the window's .ico file, which the program carries as a resource; null for the
  // program file's own icon.
  std::span<const uint8_t> (*icon)() = nullptr;
  WindowEvents events;
  std::span<const ControlRecord> controls;
  std::span<const MenuItemRecord> menu;
};

// For a compile-time check that each row of a form lies at the place its enumerator gives it:
// true when the rows' names are the enumerators' names, in order.
template <typename Row, std::size_t N>
constexpr bool RowsInPlace(std::span<const Row> rows,
                           const std::array<std::string_view, N>& names) {
  if (rows.size() != N) return false;
  for (std::size_t i = 0; i < N; ++i) {
    if (std::string_view(rows[i].name) != names[i]) return false;
  }
  return true;
}

// A form's control list: an X-macro of ROW(name, kind) rows in form order, the kind being a
// ControlKind enumerator. TAMRIVO_FORM_CONTROLS(Form, LIST) makes of it, for the form Form:
// - enum FormControl, the controls' indices (nameIndex), and kFormControlCount, for code that
//   holds controls as numbers;
// - kFormRows, the rows, which the form's records are checked against when it compiles
//   (RowsInPlace below), so that each control's kind is its record's;
// - one FormControl constant per control under the control's own name.
struct ControlListRow {
  std::string_view name;
  ControlKind kind;
};
// clang-format 14 reads the enum in TAMRIVO_FORM_CONTROLS as an initialiser.
// clang-format off
#define TAMRIVO_CONTROL_INDEX(name, kind) name##Index,
#define TAMRIVO_CONTROL_ROW(name, kind) ::tamrivo::ControlListRow{#name, ::tamrivo::ControlKind::kind},
#define TAMRIVO_CONTROL_CONSTANT(name, kind) \
  inline constexpr ::tamrivo::FormControl<decltype(name##Index), ::tamrivo::ControlKind::kind> name{name##Index};
#define TAMRIVO_FORM_CONTROLS(Form, LIST)                                                         \
  enum Form##Control : int32_t { LIST(TAMRIVO_CONTROL_INDEX) k##Form##ControlCount };              \
  inline constexpr std::array<::tamrivo::ControlListRow, k##Form##ControlCount> k##Form##Rows{{    \
      LIST(TAMRIVO_CONTROL_ROW)}};                                                                \
  LIST(TAMRIVO_CONTROL_CONSTANT)
// clang-format on

// True when the records are the list's rows, in order: the same names and kinds.
template <std::size_t N>
constexpr bool RowsInPlace(std::span<const ControlRecord> rows,
                           const std::array<ControlListRow, N>& list) {
  if (rows.size() != N) return false;
  for (std::size_t i = 0; i < N; ++i) {
    if (std::string_view(rows[i].name) != list[i].name || rows[i].kind != list[i].kind)
      return false;
  }
  return true;
}

}  // namespace tamrivo
