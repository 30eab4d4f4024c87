// Properties read back from the live controls, by number and typed, the kinds' properties
// checked when the tests compile, spinner presses, ComboItemValue, and the fatal errors of
// properties and operations on windows that are not there.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "ui/engine/window.h"
#include "ui_support.h"

namespace tamrivo {
namespace {

// clang-format off
#define PROPERTY_FORM_CONTROLS(ROW)                                                                      \
  ROW(Button, PushButton) ROW(Check, CheckBox) ROW(RadioOne, RadioButton) ROW(RadioTwo, RadioButton) \
  ROW(Combo, ComboBox) ROW(Edit, EditBox) ROW(Spinner, Spinner) ROW(Timer, Timer) ROW(LongCombo, ComboBox)
// clang-format on
TAMRIVO_FORM_CONTROLS(PropertyForm, PROPERTY_FORM_CONTROLS)

void SpinnerPressed(int32_t direction) {
  test::EventLog().push_back("press " + std::to_string(direction));
}
void AnyClicked() { test::EventLog().push_back("clicked"); }

constexpr std::array<ComboItem, 3> kItems{{{"一", 10}, {"二", 20}, {"三", 30}}};
// clang-format off
constexpr std::array<ComboItem, 12> kManyItems{{{"1", 1}, {"2", 2}, {"3", 3}, {"4", 4}, {"5", 5}, {"6", 6},
                                                {"7", 7}, {"8", 8}, {"9", 9}, {"10", 10}, {"11", 11}, {"12", 12}}};

constexpr std::array<ControlRecord, 9> kControls{{
    {.name = "Button", .formName = "按钮1", .kind = ControlKind::PushButton, .parent = kNoParent, .left = 10,
     .top = 10, .width = 100, .height = 26, .tabStop = true, .text = "按钮", .event = AnyClicked},
    {.name = "Check", .formName = "选择框1", .kind = ControlKind::CheckBox, .parent = kNoParent, .left = 10,
     .top = 40, .width = 100, .height = 20, .tabStop = true, .text = "选择", .event = AnyClicked},
    {.name = "RadioOne", .formName = "单选框1", .kind = ControlKind::RadioButton, .parent = kNoParent, .left = 10,
     .top = 64, .width = 100, .height = 20, .tabStop = true, .text = "甲", .settings = {.checked = true},
     .event = AnyClicked},
    {.name = "RadioTwo", .formName = "单选框2", .kind = ControlKind::RadioButton, .parent = kNoParent, .left = 10,
     .top = 88, .width = 100, .height = 20, .tabStop = true, .text = "乙", .event = AnyClicked},
    {.name = "Combo", .formName = "组合框1", .kind = ControlKind::ComboBox, .parent = kNoParent, .left = 120,
     .top = 10, .width = 100, .height = 20, .tabStop = true,
     .settings = {.background = kWhite, .items = kItems, .selected = 0, .droppedHeight = 160}},
    {.name = "Edit", .formName = "编辑框1", .kind = ControlKind::EditBox, .parent = kNoParent, .left = 120,
     .top = 40, .width = 100, .height = 20, .tabStop = true, .text = "文字"},
    {.name = "Spinner", .formName = "调节器1", .kind = ControlKind::Spinner, .parent = kNoParent, .left = 230,
     .top = 10, .width = 16, .height = 40, .event = SpinnerPressed},
    {.name = "Timer", .formName = "时钟1", .kind = ControlKind::Timer, .parent = kNoParent, .left = 5, .top = 6,
     .width = 26, .height = 26},
    {.name = "LongCombo", .formName = "组合框2", .kind = ControlKind::ComboBox, .parent = kNoParent, .left = 120,
     .top = 70, .width = 100, .height = 20, .tabStop = true,
     .settings = {.background = kWhite, .items = kManyItems, .selected = 0, .droppedHeight = 160}},
}};
// clang-format on
static_assert(RowsInPlace(kControls, kPropertyFormRows));

constexpr Form kPropertyForm{.name = "PropertyForm",
                             .title = "属性",
                             .left = 160,
                             .top = 110,
                             .width = 280,
                             .height = 180,
                             .placement = Placement::Stored,
                             .visible = true,
                             .inTaskbar = true,
                             .controls = kControls};
constexpr Form kHiddenAtStart{.name = "HiddenAtStart",
                              .title = "隐藏",
                              .left = 170,
                              .top = 120,
                              .width = 200,
                              .height = 120,
                              .placement = Placement::Stored,
                              .visible = false,
                              .inTaskbar = true,
                              .controls = kControls};

// What compiles: a property only for controls whose every kind has it (the window has some),
// with a value of its own type, and a write only where it can be written. Each pair shows the
// check passing where it should, so that its failing elsewhere means the kind or type.
template <typename C, typename P>
concept Readable = requires(C control, P property) {
  GetControlProperty(kPropertyForm, control, property);
};
template <typename C, typename P, typename V>
concept Writable = requires(C control, P property, V value) {
  SetControlProperty(kPropertyForm, control, property, value);
};
template <typename P>
concept WindowReadable = requires(P property) {
  GetControlProperty(kPropertyForm, property);
};

using TimerConstant = decltype(Timer);
using EditConstant = decltype(Edit);
using WebViewControl = Control<ControlKind::WebView>;
static_assert(Readable<TimerConstant, decltype(kPeriod)> &&
                  !Readable<TimerConstant, decltype(kText)>,
              "a timer's text does not compile");
static_assert(Writable<EditConstant, decltype(kText), const char*> &&
                  !Writable<EditConstant, decltype(kPeriod), int32_t>,
              "an edit box's period does not compile");
static_assert(WindowReadable<decltype(kText)> && !WindowReadable<decltype(kPeriod)>,
              "a window has a title, no period");
static_assert(
    Readable<CheckableControl, decltype(kCaption)> &&
        !Readable<Control<ControlKind::CheckBox, ControlKind::PushButton>, decltype(kCaption)>,
    "a control of several kinds has only what they all have");
static_assert(Readable<AnyControl, decltype(kTag)> && !WindowReadable<decltype(kTag)>,
              "every kind has the shared properties, the window only some");
static_assert(Writable<WebViewControl, decltype(kUrl), const char*> &&
                  !Writable<WebViewControl, decltype(kStatusText), const char*>,
              "a read-only property cannot be written");
static_assert(Writable<decltype(Check), decltype(kChecked), bool> &&
                  !Writable<decltype(Check), decltype(kChecked), int32_t> &&
                  !Writable<decltype(Combo), decltype(kSelection), const char*>,
              "a value of another type does not compile");

class Properties : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadWindow(kPropertyForm));
    test::EventLog().clear();
  }
  void TearDown() override {
    test::Unload(kPropertyForm);
    test::Unload(kHiddenAtStart);
  }
};

TEST_F(Properties, VisibleFollowsTheWindowAndTheFirstShowIsPending) {
  ASSERT_TRUE(LoadWindow(kHiddenAtStart));
  EXPECT_FALSE(GetControlProperty(kHiddenAtStart, kVisible));
  EXPECT_FALSE(GetControlProperty(kHiddenAtStart, Button, kVisible));  // its window is hidden
  SetControlProperty(kHiddenAtStart, kVisible, true);
  EXPECT_TRUE(GetControlProperty(kHiddenAtStart, kVisible));
  EXPECT_TRUE(GetControlProperty(kHiddenAtStart, Button, kVisible));
  SetControlProperty(kHiddenAtStart, Button, kVisible, false);
  EXPECT_FALSE(GetControlProperty(kHiddenAtStart, Button, kVisible));
  SetControlProperty(kHiddenAtStart, kVisible, false);
  SetControlProperty(kHiddenAtStart, kVisible, true);  // shown again and activated
  EXPECT_TRUE(
      test::PumpUntil([] { return GetForegroundWindow() == test::NativeWindow(kHiddenAtStart); }));
  EXPECT_FALSE(GetControlProperty(kHiddenAtStart, Button, kVisible));
}

// By number, as a table; the typed operations below come down to these.
TEST_F(Properties, WritesReadBackWithoutEvents) {
  struct Case {
    int32_t control, property, written, read;
  };
  const Case cases[] = {
      {Button, kDisabled.number, 1, 1},
      {Button, kDisabled.number, 0, 0},
      {kWindowItself, kDisabled.number, 1, 1},
      {kWindowItself, kDisabled.number, 0, 0},
      {Check, kChecked.number, 1, 1},
      {Check, kChecked.number, 0, 0},
      {Combo, kSelection.number, 2, 2},
      {Combo, kSelection.number, 7, 2},  // clamped to the last item
      {Combo, kSelection.number, -7, -1},
      {Combo, kSelection.number, 1, 1},
      {Button, kLeft.number, 15, 15},
      {Button, kTop.number, 12, 12},
      {Button, kWidth.number, 90, 90},
      {Button, kHeight.number, 30, 30},
      {Timer, kLeft.number, 3, 3},
      {kWindowItself, kTop.number, 130, 130},
  };
  for (const Case& c : cases) {
    SetNumberedProperty(kPropertyForm, c.control, c.property, c.written);
    EXPECT_EQ(GetNumberedInt(kPropertyForm, c.control, c.property), c.read)
        << "control " << c.control << " property " << c.property << " written " << c.written;
  }
  // Checking a radio button by its property leaves the other one as it was.
  SetControlProperty(kPropertyForm, RadioTwo, kChecked, true);
  EXPECT_TRUE(GetControlProperty(kPropertyForm, RadioOne, kChecked));
  ASSERT_TRUE(test::PumpUntilIdle());
  EXPECT_TRUE(test::EventLog().empty());
}

TEST_F(Properties, TextsGoThroughAsGbkAndShowAsUnicode) {
  struct Case {
    int32_t control, property;
    const char* text;
    const wchar_t* shown;
  };
  const Case cases[] = {
      {kWindowItself, kText.number, "关于本软件和作者", L"关于本软件和作者"},
      {Button, kButtonCaption.number, "停止定时器(&D)", L"停止定时器(&D)"},
      {Check, kCaption.number, "托盘图标闪烁，在执行动作前", L"托盘图标闪烁，在执行动作前"},
      {RadioTwo, kCaption.number, "于", L"于"},
      {Edit, kText.number, "剩余时间:1小时", L"剩余时间:1小时"},
  };
  for (const Case& c : cases) {
    SetNumberedProperty(kPropertyForm, c.control, c.property, c.text);
    EXPECT_EQ(test::Bytes(GetNumberedText(kPropertyForm, c.control, c.property)), c.text);
    HWND native = c.control == kWindowItself ? test::NativeWindow(kPropertyForm)
                                             : test::ControlWindow(kPropertyForm, c.control);
    EXPECT_EQ(test::WideText(native), c.shown);
  }
  SetControlProperty(kPropertyForm, Edit, kTag, "标记");
  EXPECT_EQ(test::Bytes(GetControlProperty(kPropertyForm, Edit, kTag)), "标记");
}

TEST_F(Properties, SpinnerStepsTowardTheTopArrowArePlusOne) {
  HWND spinner = test::ControlWindow(kPropertyForm, Spinner);
  test::Activate(kPropertyForm);
  test::ClickAt(spinner, 8, 8);
  test::ClickAt(spinner, 8, 32);
  test::ClickAt(spinner, 8, 32);
  EXPECT_EQ(test::EventLog(), (std::vector<std::string>{"press 1", "press -1", "press -1"}));
}

TEST_F(Properties, ComboItemValueGivesTheFormsValueOrMinusOne) {
  const struct {
    int32_t index, value;
  } cases[] = {{-1, -1}, {0, 10}, {1, 20}, {2, 30}, {3, -1}, {100, -1}};
  for (const auto& c : cases)
    EXPECT_EQ(ComboItemValue(kPropertyForm, Combo, c.index), c.value) << c.index;
}

TEST_F(Properties, AnOpenedListReachesItsDroppedHeightFromTheTopOfTheBox) {
  HWND combo = test::ControlWindow(kPropertyForm, LongCombo);
  EXPECT_EQ(GetControlProperty(kPropertyForm, LongCombo, kHeight), 20);
  test::Activate(kPropertyForm);
  SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
  COMBOBOXINFO info{sizeof(COMBOBOXINFO)};
  ASSERT_TRUE(GetComboBoxInfo(combo, &info));
  RECT list{}, box{};
  GetWindowRect(info.hwndList, &list);
  GetWindowRect(combo, &box);
  SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
  EXPECT_EQ(list.bottom - box.top, 160);
}

TEST_F(Properties, FatalErrors) {
  constexpr const char* kNotLoaded = "未载入欲访问窗口组件所在的窗口";
  constexpr const char* kNoNative = "指定窗口尚未载入";
  constexpr const char* kMissing = "指定窗口或窗口组件不存在或尚未载入";
  test::FatalErrorCatcher catcher;
  DestroyWindow(test::ControlWindow(kPropertyForm, Edit));  // its window stays loaded
  struct Case {
    const char* what;
    void (*act)();
    const char* message;
  };
  const Case cases[] = {
      {"read of a window not loaded", [] { GetControlProperty(kHiddenAtStart, Button, kVisible); },
       kNotLoaded},
      {"write to a window not loaded", [] { SetControlProperty(kHiddenAtStart, Edit, kText, "1"); },
       kNotLoaded},
      {"read of the window itself", [] { GetControlProperty(kHiddenAtStart, kLeft); }, kNotLoaded},
      {"text of a control without native control",
       [] { GetControlProperty(kPropertyForm, Edit, kText); }, kNoNative},
      {"write without native control", [] { SetControlProperty(kPropertyForm, Edit, kText, "1"); },
       kNoNative},
      {"control out of range", [] { GetNumberedInt(kPropertyForm, 99, kLeft.number); }, kMissing},
      {"item value of a window not loaded", [] { ComboItemValue(kHiddenAtStart, Combo, 0); },
       kMissing},
      {"item value of no combo box", [] { ComboItemValue(kPropertyForm, Button, 0); }, kMissing},
      {"destroy of a window not loaded", [] { RequestDestroy(kHiddenAtStart); }, kMissing},
  };
  for (const Case& c : cases) {
    try {
      c.act();
      ADD_FAILURE() << c.what << ": no fatal error";
    } catch (const test::FatalExit& exit) {
      EXPECT_EQ(exit.shownText, test::FatalText(c.message)) << c.what;
      EXPECT_EQ(exit.exitCode, -1) << c.what;
    }
  }
}

}  // namespace
}  // namespace tamrivo
