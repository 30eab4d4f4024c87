// The sessions read from Windows: wtsapi32 only at the first read, and under Wine, whose calls
// fail, nothing held.
#include "system/user_sessions.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace tamrivo {
namespace {

TEST(UserSessions, LoadsWtsapiAtTheFirstReadAndHoldsNothingWhereTheCallsFail) {
  EXPECT_EQ(GetModuleHandleW(L"wtsapi32.dll"), nullptr) << "loaded before any read";
  const Sessions read = ReadSessions();
  EXPECT_NE(GetModuleHandleW(L"wtsapi32.dll"), nullptr);
  EXPECT_FALSE(AnotherUserActive(read));
  EXPECT_EQ(ReadSessions(), read) << "a second read differs with nothing changed";
}

TEST(UserSessions, AnInstalledReaderIsReadUntilItsScopeEnds) {
  static const Sessions kOther{
      .known = true, .own = 1, .sessions = {{.id = 2, .active = true, .user = L"ben"}}};
  {
    const ScopedSessionReader reader([] { return kOther; });
    EXPECT_TRUE(AnotherUserActive(ReadSessions()));
  }
  EXPECT_FALSE(AnotherUserActive(ReadSessions()));
}

}  // namespace
}  // namespace tamrivo
