#include "services/quiet.h"

#include <algorithm>

namespace tamrivo {
namespace {

constexpr double kMsPerSecond = 1000.0;

}  // namespace

bool Below(const ActivityRates& rates, const QuietFloors& floors) {
  const bool cpuQuiet = floors.cpuPercent <= 0 || rates.cpuPercent < floors.cpuPercent;
  const bool bytesQuiet =
      floors.bytesPerSecond <= 0 || rates.bytesPerSecond < floors.bytesPerSecond;
  return cpuQuiet && bytesQuiet;
}

void QuietSamples::Add(int64_t from, int64_t to, const ActivityRates& rates) {
  if (to <= from) return;
  const double seconds = static_cast<double>(to - from) / kMsPerSecond;
  if (records_.capacity() == 0) records_.reserve(kMostRecords + 1);  // never grown past that
  records_.push_back({.from = from,
                      .to = to,
                      .cpu = rates.cpuPercent * seconds,
                      .bytes = rates.bytesPerSecond * seconds});
  if (records_.size() <= kMostRecords) return;
  // The neighbours that span the least time together, the oldest of equals: long amounts end
  // up as blocks of equal seconds.
  std::size_t merge = 0;
  int64_t shortest = records_[1].to - records_[0].from;
  for (std::size_t i = 1; i + 1 < records_.size(); ++i) {
    const int64_t span = records_[i + 1].to - records_[i].from;
    if (span < shortest) {
      shortest = span;
      merge = i;
    }
  }
  Record& into = records_[merge];
  const Record& next = records_[merge + 1];
  into.to = next.to;
  into.cpu += next.cpu;
  into.bytes += next.bytes;
  records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(merge) + 1);
}

ActivityRates QuietSamples::Work(int64_t from) const {
  ActivityRates work;
  for (const Record& record : records_) {
    if (record.to <= from) continue;
    const double share = record.from >= from ? 1.0
                                             : static_cast<double>(record.to - from) /
                                                   static_cast<double>(record.to - record.from);
    work.cpuPercent += record.cpu * share;
    work.bytesPerSecond += record.bytes * share;
  }
  return work;
}

ActivityRates QuietSamples::Average(int64_t from) const {
  if (records_.empty() || records_.back().to <= from) return {};
  const double seconds =
      static_cast<double>(records_.back().to - std::max(from, records_.front().from)) /
      kMsPerSecond;
  const ActivityRates work = Work(from);
  return {.cpuPercent = work.cpuPercent / seconds, .bytesPerSecond = work.bytesPerSecond / seconds};
}

int64_t QuietSamples::QuietFor(const QuietFloors& floors) const {
  int64_t quietFor = 0;
  ActivityRates work;
  for (auto record = records_.rbegin(); record != records_.rend(); ++record) {
    work.cpuPercent += record->cpu;
    work.bytesPerSecond += record->bytes;
    const int64_t span = records_.back().to - record->from;
    const double seconds = static_cast<double>(span) / kMsPerSecond;
    if (Below({.cpuPercent = work.cpuPercent / seconds,
               .bytesPerSecond = work.bytesPerSecond / seconds},
              floors)) {
      quietFor = span;
    }
  }
  return quietFor;
}

void QuietSamples::DropBefore(int64_t from) {
  const auto kept = std::find_if(records_.begin(), records_.end(),
                                 [from](const Record& record) { return record.to > from; });
  records_.erase(records_.begin(), kept);
}

}  // namespace tamrivo
