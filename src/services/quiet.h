// What a quiet trigger keeps of its samples, and the averages it judges by. Each sample is the
// rates of one interval between two looks; the record keeps their sums over time, so that an
// average over any span back from the last sample weighs each interval by its length. The
// memory stays bounded whatever the amount: past kMostRecords, the two neighbouring records
// that span the least time become one, and an average that cuts into a merged record takes of
// it in proportion to the time cut. No Win32 here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "services/activity.h"

namespace tamrivo {

// The floors under which a measure is quiet; 0 leaves that measure out.
struct QuietFloors {
  double cpuPercent = 0;
  double bytesPerSecond = 0;
  friend bool operator==(const QuietFloors&, const QuietFloors&) = default;
};

// Whether every measure that is on lies below its floor.
bool Below(const ActivityRates& rates, const QuietFloors& floors);

class QuietSamples {
 public:
  static constexpr std::size_t kMostRecords = 1024;

  // Nothing measured: a new wait, or a gap in the samples.
  void Clear() { records_.clear(); }
  bool Empty() const { return records_.empty(); }
  // The first moment measured without a gap (schedule clock, ms); 0 when nothing is.
  int64_t Since() const { return records_.empty() ? 0 : records_.front().from; }
  // The rates of the interval from `from` to `to` (ms, `to` after `from`), which follows the
  // last interval added.
  void Add(int64_t from, int64_t to, const ActivityRates& rates);
  // The average rates from `from` to the last sample, over the time measured within it.
  ActivityRates Average(int64_t from) const;
  // How much was done from `from` to the last sample: each rate times the seconds it held.
  ActivityRates Work(int64_t from) const;
  // The longest time back from the last sample (ms) over which every average is below the
  // floors, reckoned at the records' ends.
  int64_t QuietFor(const QuietFloors& floors) const;
  // What lies wholly before `from` is no longer needed.
  void DropBefore(int64_t from);
  // The bytes the record holds, whatever it has been given.
  std::size_t Memory() const { return records_.capacity() * sizeof(Record); }

 private:
  struct Record {
    int64_t from = 0;
    int64_t to = 0;
    double cpu = 0;    // percent times seconds
    double bytes = 0;  // bytes
  };
  std::vector<Record> records_;
};

}  // namespace tamrivo
