// A start's way to the Tamrivo that runs, against a small world of one Tamrivo at a time: its
// window answers in turn, it may vanish, and a start may make a new one; beside it, a program
// may hold the session's name or show a window like Tamrivo's. Each row is a race or a
// refusal that a start must come through with the right result and within its bound.
#include "services/hand_over.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tamrivo {
namespace {

using enum SendResult;

constexpr uint32_t kLow = 0x1000, kMedium = 0x2000, kHigh = 0x3000;

// One Tamrivo: it owns the session's name from its start, shows a window that takes commands
// `windowAfter` ms later, and answers with `answers` in turn, the last one for ever. Gone means
// its window and it have ended.
struct Tamrivo {
  std::vector<SendResult> answers;
  int64_t windowAfter = 0;
  std::optional<uint32_t> integrity = kMedium;
};

// Another program: it may own the session's name, and may show a window like Tamrivo's, which
// answers every command as done.
struct Stranger {
  bool ownsName = false;
  bool window = false;
  std::optional<uint32_t> integrity = kLow;
};

class World final : public HandOverLink {
 public:
  World(std::optional<Tamrivo> running, std::optional<Tamrivo> started, Stranger stranger = {})
      : started_(started), stranger_(stranger) {
    if (running) Begin(*running);
  }

  std::vector<CommandWindow> Windows() override {
    std::vector<CommandWindow> windows;
    if (stranger_.window) windows.push_back({kStrangerWindow, stranger_.integrity});
    if (tamrivo_ && now_ >= since_ + tamrivo_->windowAfter)
      windows.push_back({window_, tamrivo_->integrity});
    return windows;
  }
  std::optional<uint32_t> OwnIntegrity() override { return own; }
  bool OwnName() override {
    if (stranger_.ownsName || tamrivo_) return false;
    owned = true;
    return true;
  }
  bool StartedRuns() override { return startedRuns_ && tamrivo_.has_value(); }
  SendResult Send(uint64_t window, int64_t deadline) override {
    EXPECT_GT(deadline, now_);
    ++sends;
    if (window == kStrangerWindow) {
      ++strangerSends;
      now_ += 1;
      return Done;
    }
    if (!tamrivo_ || window != window_) return Gone;
    const SendResult answer = tamrivo_->answers[std::min(next_++, tamrivo_->answers.size() - 1)];
    if (answer == Gone) tamrivo_.reset();
    now_ += answer == NoAnswer ? deadline + kAnswerGrace - now_ : 1;
    return answer;
  }
  bool StartTamrivo() override {
    ++starts;
    if (started_) {
      Begin(*started_);
      startedRuns_ = true;
    }
    return started_.has_value();
  }
  int64_t Now() override { return now_; }
  void Pause(int64_t milliseconds) override {
    EXPECT_GT(milliseconds, 0);
    now_ += milliseconds;
  }

  std::optional<uint32_t> own = kMedium;
  bool owned = false;
  int starts = 0;
  int sends = 0;
  int strangerSends = 0;

 private:
  static constexpr uint64_t kStrangerWindow = 7;
  void Begin(const Tamrivo& tamrivo) {
    tamrivo_ = tamrivo;
    since_ = now_;
    next_ = 0;
    ++window_;
  }

  std::optional<Tamrivo> started_;
  Stranger stranger_;
  std::optional<Tamrivo> tamrivo_;
  bool startedRuns_ = false;
  int64_t since_ = 0;
  int64_t now_ = 0;
  std::size_t next_ = 0;
  uint64_t window_ = 100;
};

TEST(HandOver, ComesThroughEveryRaceWithinItsBound) {
  struct Row {
    const char* name;
    bool schedule;  // a schedule command, which starts a Tamrivo when none runs
    std::optional<Tamrivo> running;
    std::optional<Tamrivo> started;  // what a start makes, if it can start one
    HandOverResult result;
    int starts;
    Stranger stranger = {};
  };
  using R = HandOverResult;
  const Tamrivo ready{{Done}};
  const Row rows[] = {
      {"a ready Tamrivo takes it", true, ready, ready, R::Done, 0},
      {"nothing to cancel", false, Tamrivo{{NothingToDo}}, std::nullopt, R::NothingToDo, 0},
      {"no Tamrivo: cancel starts none", false, std::nullopt, ready, R::NoTamrivo, 0},
      {"no Tamrivo: a schedule starts one and waits until it takes commands", true, std::nullopt,
       Tamrivo{{NotReady, NotReady, Done}, 700}, R::Done, 1},
      {"loading: asked again until ready", true, Tamrivo{{NotReady, NotReady, Done}}, std::nullopt,
       R::Done, 0},
      {"busy with another command: asked again", false, Tamrivo{{Busy, Done}}, std::nullopt,
       R::Done, 0},
      {"vanished between search and send: a schedule starts afresh", true, Tamrivo{{Gone}}, ready,
       R::Done, 1},
      {"vanished between search and send: nothing to cancel", false, Tamrivo{{Gone}}, ready,
       R::NoTamrivo, 0},
      {"ending, then gone: a schedule starts afresh", true, Tamrivo{{NotReady, NotReady, Gone}},
       ready, R::Done, 1},
      {"runs as administrator", true, Tamrivo{{Denied}}, ready, R::Denied, 0},
      {"hung", true, Tamrivo{{NoAnswer}}, ready, R::Unreachable, 0},
      {"never ready", true, Tamrivo{{NotReady}}, ready, R::Unreachable, 0},
      {"the command came after the deadline: not applied", true, Tamrivo{{TooLate}}, ready,
       R::Unreachable, 0},
      {"refused: may not wait on the program", true, Tamrivo{{MayNotWait}}, ready, R::MayNotWait,
       0},
      {"refused: a trigger on that Tamrivo itself", true, Tamrivo{{OnTamrivo}}, ready, R::OnTamrivo,
       0},
      {"refused: the watch could not be set up", true, Tamrivo{{Failed}}, ready, R::Failed, 0},
      {"cannot be started", true, std::nullopt, std::nullopt, R::Unreachable, 1},
      {"one that ends at once is started a few times only", true, std::nullopt, Tamrivo{{Gone}},
       R::Unreachable, kMostResidentStarts},
      // Whether a Tamrivo runs is told by a window that takes commands, never by the name.
      {"a program holds the name: a schedule starts a Tamrivo all the same", true, std::nullopt,
       ready, R::Done, 1, Stranger{.ownsName = true}},
      {"a program holds the name: cancel finds no Tamrivo at once", false, std::nullopt, ready,
       R::NoTamrivo, 0, Stranger{.ownsName = true}},
      // A window of a program with fewer rights is passed over: it gets nothing, not even the
      // right to come to the front, and the start goes on as if it were not there.
      {"a lower window alone: a schedule starts a Tamrivo of its own", true, std::nullopt, ready,
       R::Done, 1, Stranger{.window = true}},
      {"a lower window beside a Tamrivo: the Tamrivo takes it", false, ready, std::nullopt, R::Done,
       0, Stranger{.window = true}},
      {"a lower window alone: cancel finds no Tamrivo", false, std::nullopt, ready, R::NoTamrivo, 0,
       Stranger{.window = true}},
      {"a window at the same level is trusted", false, std::nullopt, std::nullopt, R::Done, 0,
       Stranger{.window = true, .integrity = kMedium}},
      {"a window at a higher level is trusted", false, std::nullopt, std::nullopt, R::Done, 0,
       Stranger{.window = true, .integrity = kHigh}},
      {"a window whose level cannot be read is left to the system", false, std::nullopt,
       std::nullopt, R::Done, 0, Stranger{.window = true, .integrity = std::nullopt}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    World world(row.running, row.started, row.stranger);
    EXPECT_EQ(HandOver(world, row.schedule), row.result);
    EXPECT_EQ(world.starts, row.starts);
    if (row.stranger.window && row.stranger.integrity == kLow) {
      EXPECT_EQ(world.strangerSends, 0) << "a window of a program with fewer rights was trusted";
    }
    EXPECT_LE(world.Now(), kHandOverBound + kAnswerGrace) << "the start's wait is bounded";
  }
}

TEST(HandOver, AStartWhoseOwnLevelCannotBeReadTrustsEveryWindow) {
  World world(std::nullopt, std::nullopt, Stranger{.window = true});
  world.own = std::nullopt;
  EXPECT_EQ(HandOver(world, false), HandOverResult::Done);
}

// A bare start and the Tamrivo that a start with a schedule makes: the first to own the name
// is the session's Tamrivo; another that takes commands makes this one step back; a name held
// by a program that shows no such window delays it by the grace at most.
TEST(HandOver, TheSessionsTamrivoIsTheNamesOwnerOrTheOneThatTakesCommands) {
  struct Row {
    const char* name;
    std::optional<Tamrivo> running;
    Stranger stranger;
    InstanceClaim claim;
    int64_t atMost;  // ms
  };
  const Row rows[] = {
      {"no one owns the name", std::nullopt, {}, InstanceClaim::Owned, 0},
      {"a Tamrivo takes commands", Tamrivo{{Done}}, {}, InstanceClaim::Another, 0},
      {"a Tamrivo starting: its window comes",
       Tamrivo{{Done}, 700},
       {},
       InstanceClaim::Another,
       700 + kHandOverPause},
      {"a program holds the name", std::nullopt, Stranger{.ownsName = true},
       InstanceClaim::NameHeld, kNameOwnerGrace},
      {"a program holds the name and shows a lower window", std::nullopt,
       Stranger{.ownsName = true, .window = true}, InstanceClaim::NameHeld, kNameOwnerGrace},
      {"a lower window while the name is free", std::nullopt, Stranger{.window = true},
       InstanceClaim::Owned, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    World world(row.running, std::nullopt, row.stranger);
    EXPECT_EQ(ClaimInstance(world), row.claim);
    EXPECT_EQ(world.owned, row.claim == InstanceClaim::Owned);
    EXPECT_LE(world.Now(), row.atMost);
  }
}

}  // namespace
}  // namespace tamrivo
