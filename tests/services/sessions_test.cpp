// Whether a forced action would end another user's work: one row per arrangement of sessions.
#include "services/sessions.h"

#include <gtest/gtest.h>

namespace tamrivo {
namespace {

// Each row is a session list with the expected answer. Together the rows show that true comes only
// from an active session with a logged-on user whose user and domain differ from our own. Letter
// case is ignored. A list marked unknown gives false even with another user active.
TEST(Sessions, AnotherUserActiveHoldsOnlyForSomeoneElseAtTheComputer) {
  // Our own session, found through Sessions::own by its id of 1; its user and domain are what
  // other sessions are compared against.
  const Session us{.id = 1, .active = true, .user = L"anna", .domain = L"HOME"};
  // Same id and identity as us but inactive, so rows using it show that our own state does not
  // change the answer.
  const Session usAway{.id = 1, .active = false, .user = L"anna", .domain = L"HOME"};
  // Inactive and without a user, so its presence alone never makes a row true.
  const Session services{.id = 0, .active = false};
  const struct {
    const char* name;
    Sessions sessions;
    // Expected result of AnotherUserActive for the row's sessions.
    bool held;
  } rows[] = {
      {"no other session", {.known = true, .own = 1, .sessions = {services, us}}, false},
      {"another user's active session at the console",
       {.known = true,
        .own = 1,
        .sessions = {services,
                     usAway,
                     {.id = 2, .active = true, .user = L"ben", .domain = L"HOME"}}},
       true},
      {"another user's active remote session, ours active too",
       {.known = true,
        .own = 1,
        .sessions = {us, {.id = 5, .active = true, .user = L"carl", .domain = L"OFFICE"}}},
       true},
      {"another user's session disconnected",
       {.known = true,
        .own = 1,
        .sessions = {us, {.id = 2, .active = false, .user = L"ben", .domain = L"HOME"}}},
       false},
      {"our own session disconnected or locked, nobody else on",
       {.known = true, .own = 1, .sessions = {services, usAway}},
       false},
      {"the calls failed: nothing is known",
       {.known = false,
        .own = 1,
        .sessions = {{.id = 2, .active = true, .user = L"ben", .domain = L"HOME"}}},
       false},
      {"the same user's other session, in another case",
       {.known = true,
        .own = 1,
        .sessions = {usAway, {.id = 3, .active = true, .user = L"ANNA", .domain = L"home"}}},
       false},
      {"a user of the same name in another domain",
       {.known = true,
        .own = 1,
        .sessions = {usAway, {.id = 3, .active = true, .user = L"anna", .domain = L"OFFICE"}}},
       true},
      {"an active session with nobody logged on (the log-on screen)",
       {.known = true, .own = 1, .sessions = {usAway, {.id = 2, .active = true}}},
       false},
      {"our own session missing from the list: any user elsewhere counts",
       {.known = true,
        .own = 1,
        .sessions = {{.id = 2, .active = true, .user = L"anna", .domain = L"HOME"}}},
       true},
  };
  for (const auto& row : rows) {
    // The row name goes into the failure message to identify the failing case; EXPECT_EQ lets the
    // remaining rows still run.
    EXPECT_EQ(AnotherUserActive(row.sessions), row.held) << row.name;
  }
}

}  // namespace
}  // namespace tamrivo
