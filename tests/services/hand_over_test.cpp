// A start's way to the Tamrivo that runs, against a small world of one Tamrivo at a time: its
// window answers in turn, it may vanish, and a start may make a new one. Each row is a race or
// a refusal that a start must come through with the right result and within its bound.
#include "services/hand_over.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tamrivo {
namespace {

using enum SendResult;

// One Tamrivo: it holds the session's name from its start, shows a window that takes commands
// `windowAfter` ms later, and answers with `answers` in turn, the last one for ever. Gone means
// its window and it have ended.
struct Tamrivo {
  std::vector<SendResult> answers;
  int64_t windowAfter = 0;
};

class World final : public HandOverLink {
 public:
  World(std::optional<Tamrivo> running, std::optional<Tamrivo> started) : started_(started) {
    if (running) Begin(*running);
  }

  std::vector<uint64_t> Windows() override {
    if (!tamrivo_ || now_ < since_ + tamrivo_->windowAfter) return {};
    return {window_};
  }
  bool TamrivoRuns() override { return tamrivo_.has_value(); }
  SendResult Send(uint64_t window, int64_t timeout) override {
    EXPECT_GT(timeout, 0);
    ++sends;
    if (!tamrivo_ || window != window_) return Gone;
    const SendResult answer = tamrivo_->answers[std::min(next_++, tamrivo_->answers.size() - 1)];
    if (answer == Gone) tamrivo_.reset();
    now_ += answer == NoAnswer ? timeout : 1;
    return answer;
  }
  bool StartTamrivo() override {
    ++starts;
    if (started_) Begin(*started_);
    return started_.has_value();
  }
  int64_t Now() override { return now_; }
  void Pause(int64_t milliseconds) override {
    EXPECT_GT(milliseconds, 0);
    now_ += milliseconds;
  }

  int starts = 0;
  int sends = 0;

 private:
  void Begin(const Tamrivo& tamrivo) {
    tamrivo_ = tamrivo;
    since_ = now_;
    next_ = 0;
    ++window_;
  }

  std::optional<Tamrivo> started_;
  std::optional<Tamrivo> tamrivo_;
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
      {"the name is held before the window is there", false, Tamrivo{{Done}, 3000}, std::nullopt,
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
      {"holds the name, never a window", true, Tamrivo{{Done}, 60000}, ready, R::Unreachable, 0},
      {"cannot be started", true, std::nullopt, std::nullopt, R::Unreachable, 1},
      {"one that ends at once is started a few times only", true, std::nullopt, Tamrivo{{Gone}},
       R::Unreachable, kMostResidentStarts},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    World world(row.running, row.started);
    EXPECT_EQ(HandOver(world, row.schedule), row.result);
    EXPECT_EQ(world.starts, row.starts);
    EXPECT_LE(world.Now(), kHandOverBound + 1) << "the start's wait is bounded";
  }
}

}  // namespace
}  // namespace tamrivo
