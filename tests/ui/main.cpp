// The window tests run on this thread's message queue, with the window layer assembled and the
// service window made once, as the program's start-up does.
#include <gtest/gtest.h>

#include "ui/engine/service_window.h"
#include "ui/shell/process.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  tamrivo::AssembleWindowLayer();
  const int result = RUN_ALL_TESTS();
  tamrivo::DestroyServiceWindow();
  return result;
}
