#include "services/hand_over.h"

#include <algorithm>

namespace tamrivo {

HandOverResult HandOver(HandOverLink& link, bool startsTamrivo) {
  const int64_t deadline = link.Now() + kHandOverBound;
  int32_t starts = 0;
  for (;;) {
    const std::vector<uint64_t> windows = link.Windows();
    for (uint64_t window : windows) {
      const int64_t left = deadline - link.Now();
      if (left <= 0) break;
      switch (link.Send(window, left)) {
        case SendResult::Done: return HandOverResult::Done;
        case SendResult::NothingToDo: return HandOverResult::NothingToDo;
        case SendResult::Denied: return HandOverResult::Denied;
        case SendResult::MayNotWait: return HandOverResult::MayNotWait;
        case SendResult::OnTamrivo: return HandOverResult::OnTamrivo;
        case SendResult::Failed: return HandOverResult::Failed;
        case SendResult::TooLate: return HandOverResult::Unreachable;
        case SendResult::NotReady:
        case SendResult::Busy:
        case SendResult::NoAnswer:
        case SendResult::Gone: break;  // ask again, or look again
      }
    }
    if (windows.empty() && !link.TamrivoRuns()) {
      if (!startsTamrivo) return HandOverResult::NoTamrivo;
      if (starts == kMostResidentStarts || !link.StartTamrivo()) {
        return HandOverResult::Unreachable;
      }
      ++starts;
    }
    const int64_t left = deadline - link.Now();
    if (left <= 0) return HandOverResult::Unreachable;
    link.Pause(std::min(left, kHandOverPause));
  }
}

}  // namespace tamrivo
