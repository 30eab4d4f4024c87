// The controls' stacking: each among its parent's children in form order, the first on top;
// nothing moves when they stand so already, and whatever stands out of order is put back.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <array>
#include <vector>

#include "ui/engine/controls.h"
#include "ui/engine/window.h"
#include "ui/engine/window_instance.h"
#include "ui_support.h"

namespace tamrivo {
namespace {

// Two buttons, a group box listed after the two check boxes it holds, and a last button.
// clang-format off
constexpr std::array<ControlRecord, 6> kControls{{
    {.name = "First", .formName = "按钮1", .kind = ControlKind::PushButton, .parent = kNoParent, .left = 10,
     .top = 10, .width = 80, .height = 24, .tabStop = true, .text = "一"},
    {.name = "Second", .formName = "按钮2", .kind = ControlKind::PushButton, .parent = kNoParent, .left = 100,
     .top = 10, .width = 80, .height = 24, .tabStop = true, .text = "二"},
    {.name = "InsideOne", .formName = "选择框1", .kind = ControlKind::CheckBox, .parent = 4, .left = 10,
     .top = 20, .width = 80, .height = 20, .tabStop = true, .text = "甲"},
    {.name = "InsideTwo", .formName = "选择框2", .kind = ControlKind::CheckBox, .parent = 4, .left = 10,
     .top = 44, .width = 80, .height = 20, .tabStop = true, .text = "乙"},
    {.name = "Group", .formName = "分组框1", .kind = ControlKind::GroupBox, .parent = kNoParent, .left = 10,
     .top = 40, .width = 170, .height = 80, .text = "组"},
    {.name = "Last", .formName = "按钮3", .kind = ControlKind::PushButton, .parent = kNoParent, .left = 10,
     .top = 130, .width = 80, .height = 24, .tabStop = true, .text = "三"},
}};
// clang-format on
constexpr int32_t kFirst = 0, kSecond = 1, kInsideOne = 2, kInsideTwo = 3, kGroup = 4, kLast = 5;

constexpr Form kStacked{.name = "Stacked",
                        .title = "层次",
                        .left = 200,
                        .top = 200,
                        .width = 220,
                        .height = 200,
                        .placement = Placement::Stored,
                        .visible = true,
                        .inTaskbar = true,
                        .controls = kControls};

// The children of a window from the top, as the system stacks them.
std::vector<HWND> ChildrenFromTheTop(HWND parent) {
  std::vector<HWND> children;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    children.push_back(child);
  return children;
}

// Counts every change of place or order that reaches a control.
LRESULT CALLBACK CountMoves(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                            DWORD_PTR moves) {
  if (message == WM_WINDOWPOSCHANGING) ++*reinterpret_cast<int*>(moves);
  return DefSubclassProc(window, message, wParam, lParam);
}

class ControlStacking : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(LoadWindow(kStacked)); }
  void TearDown() override { test::Unload(kStacked); }

  static HWND Control(int32_t index) { return test::ControlWindow(kStacked, index); }
  static void Stack() { StackInFormOrder(*FindInstance(kStacked)); }
  static void ExpectFormOrder() {
    EXPECT_EQ(
        ChildrenFromTheTop(test::NativeWindow(kStacked)),
        (std::vector<HWND>{Control(kFirst), Control(kSecond), Control(kGroup), Control(kLast)}));
    EXPECT_EQ(ChildrenFromTheTop(Control(kGroup)),
              (std::vector<HWND>{Control(kInsideOne), Control(kInsideTwo)}));
  }
};

TEST_F(ControlStacking, ALoadedWindowStandsInFormOrderAndStackingItAgainMovesNothing) {
  ExpectFormOrder();
  int moves = 0;
  for (int32_t index : {kFirst, kSecond, kInsideOne, kInsideTwo, kGroup, kLast})
    SetWindowSubclass(Control(index), CountMoves, 1, reinterpret_cast<DWORD_PTR>(&moves));
  Stack();
  EXPECT_EQ(moves, 0);
  for (int32_t index : {kFirst, kSecond, kInsideOne, kInsideTwo, kGroup, kLast})
    RemoveWindowSubclass(Control(index), CountMoves, 1);
}

TEST_F(ControlStacking, ControlsOutOfFormOrderArePutBackInIt) {
  const struct {
    const char* what;
    int32_t control;
    HWND after;
  } cases[] = {
      {"the last on top", kLast, HWND_TOP},
      {"the first at the bottom", kFirst, HWND_BOTTOM},
      {"a control inside the group on top of the other", kInsideTwo, HWND_TOP},
      {"the group below the last", kGroup, HWND_BOTTOM},
  };
  for (const auto& c : cases) {
    SetWindowPos(Control(c.control), c.after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Stack();
    ExpectFormOrder();
    if (HasFailure()) FAIL() << c.what;
  }
}

TEST_F(ControlStacking, AWindowOfAnotherCodeAmongTheControlsLeavesThemAtTheBottomInFormOrder) {
  HWND stranger = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 10, 10,
                                  test::NativeWindow(kStacked), nullptr, nullptr, nullptr);
  ASSERT_TRUE(stranger);
  SetWindowPos(stranger, Control(kSecond), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Stack();
  EXPECT_EQ(ChildrenFromTheTop(test::NativeWindow(kStacked)),
            (std::vector<HWND>{stranger, Control(kFirst), Control(kSecond), Control(kGroup),
                               Control(kLast)}));
  DestroyWindow(stranger);
}

}  // namespace
}  // namespace tamrivo
