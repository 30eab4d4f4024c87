#include "services/hand_over.h"

#include <algorithm>

namespace tamrivo {

std::vector<uint64_t> TrustedWindows(HandOverLink& link) {
  const std::optional<uint32_t> own = link.OwnIntegrity();
  std::vector<uint64_t> trusted;
  for (const CommandWindow& window : link.Windows()) {
    if (own && window.integrity && *window.integrity < *own) continue;
    trusted.push_back(window.id);
  }
  return trusted;
}

InstanceClaim ClaimInstance(HandOverLink& link) {
  const int64_t end = link.Now() + kNameOwnerGrace;
  for (;;) {
    if (link.OwnName()) return InstanceClaim::Owned;
    if (!TrustedWindows(link).empty()) return InstanceClaim::Another;
    const int64_t left = end - link.Now();
    if (left <= 0) return InstanceClaim::NameHeld;
    link.Pause(std::min(left, kHandOverPause));
  }
}

HandOverResult HandOver(HandOverLink& link, bool startsTamrivo) {
  const int64_t deadline = link.Now() + kHandOverBound;
  int32_t starts = 0;
  for (;;) {
    const std::vector<uint64_t> windows = TrustedWindows(link);
    for (uint64_t window : windows) {
      if (link.Now() >= deadline) break;
      switch (link.Send(window, deadline)) {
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
    // Only a window that takes commands tells that a Tamrivo runs, or the one this start made
    // while it gets ready: a program that holds the session's name is no Tamrivo.
    if (windows.empty() && !link.StartedRuns()) {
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
