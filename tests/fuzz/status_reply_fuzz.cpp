// Feeds arbitrary messages to a start's reply window as its reader takes them: any program of
// the user can send to that window, in any number and any order, during a send and outside it.
// Each message is one byte of sender, one of marker, two of length and the bytes. What the
// reader takes is one report of one to kMostReports lines per send, which prints as `status`
// prints it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "services/command_wire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tamrivo;
  constexpr uint64_t kSentTo = 1;
  ReplyReader reader;
  int taken = 0;
  while (size >= 4) {
    const uint8_t sender = data[0], marker = data[1];
    const std::size_t length = std::min<std::size_t>(data[2] | std::size_t{data[3]} << 8, size - 4);
    const uint8_t* bytes = data + 4;
    data += 4 + length;
    size -= 4 + length;
    // A sender byte of 0xFF begins a new send, 0xFE ends it.
    if (sender == 0xFF) {
      reader.Await(kSentTo);
      taken = 0;
      continue;
    }
    if (sender == 0xFE) {
      reader.StopAwaiting();
      continue;
    }
    const uint64_t markers[] = {kStatusMarker, kCommandMarker, marker};
    if (reader.Take(sender & 1, markers[marker % 3], length ? bytes : nullptr, length)) ++taken;
    if (taken > 1) std::abort();
    if (const auto& reports = reader.Reports()) {
      if (reports->empty() || reports->size() > kMostReports) std::abort();
      if (StatusLines(*reports).empty()) std::abort();
    }
  }
  return 0;
}
