#include "services/activity.h"

#include <algorithm>
#include <utility>

namespace tamrivo {
namespace {

// 100-ns units in one millisecond.
constexpr double kUnitsPerMillisecond = 10'000;

// How far a counter grew; a counter that went back (an adapter reset, a wrap, a misread) says
// nothing about the interval and grew by nothing.
uint64_t Growth(uint64_t before, uint64_t now) { return now >= before ? now - before : 0; }

// Moves the base on to `now` and returns the reading it replaces, with the milliseconds between
// the two, when they measure an interval: not at the first reading, not when the clock stood
// still (the base stays, and the next reading measures across both) and not when it went back
// (`now` becomes the base: the old time cannot be compared with it).
template <typename Counters>
std::optional<std::pair<Counters, double>> Advance(std::optional<Counters>& base,
                                                   const Counters& now) {
  if (base && now.at == base->at) return std::nullopt;
  if (!base || now.at < base->at) {
    base = now;
    return std::nullopt;
  }
  // In double: two extreme times cannot overflow the difference.
  const double span = static_cast<double>(now.at) - static_cast<double>(base->at);
  return std::pair{*std::exchange(base, now), span};
}

// Calls `add(before, now)` for each item of `now` that `before` holds too, as `same` tells.
template <typename Item, typename Same, typename Add>
void ForEachKept(const std::vector<Item>& before, const std::vector<Item>& now, Same same,
                 Add add) {
  for (const Item& item : now) {
    const auto kept = std::find_if(before.begin(), before.end(),
                                   [&](const Item& old) { return same(old, item); });
    if (kept != before.end()) add(*kept, item);
  }
}

// The busy share of all processors. Idle time is part of kernel time, so idle that grew more
// than kernel is a misread, and so is any counter that went back: the interval reads as quiet.
double CpuPercent(const CpuTimes& before, const CpuTimes& now) {
  if (now.idle < before.idle || now.kernel < before.kernel || now.user < before.user) return 0;
  const uint64_t idle = now.idle - before.idle;
  const uint64_t kernel = now.kernel - before.kernel;
  const uint64_t user = now.user - before.user;
  if (idle > kernel) return 0;
  const double total = static_cast<double>(kernel) + static_cast<double>(user);
  if (total == 0) return 0;
  return (static_cast<double>(kernel - idle) + static_cast<double>(user)) * 100 / total;
}

double PerSecond(double amount, double milliseconds) { return amount * 1000 / milliseconds; }

}  // namespace

std::optional<ActivityRates> ComputerActivity::Sample(const ComputerCounters& counters) {
  const auto interval = Advance(base_, counters);
  if (!interval) return std::nullopt;
  const auto& [before, span] = *interval;
  ActivityRates rates;
  if (before.cpu && counters.cpu) rates.cpuPercent = CpuPercent(*before.cpu, *counters.cpu);
  if (before.network && counters.network) {
    double bytes = 0;
    ForEachKept(
        *before.network, *counters.network,
        [](const InterfaceBytes& a, const InterfaceBytes& b) { return a.luid == b.luid; },
        [&](const InterfaceBytes& old, const InterfaceBytes& now) {
          bytes += static_cast<double>(Growth(old.bytes, now.bytes));
        });
    rates.bytesPerSecond = PerSecond(bytes, span);
  }
  return rates;
}

std::optional<ActivityRates> ProgramActivity::Sample(const ProgramCounters& counters) {
  const auto interval = Advance(base_, counters);
  if (!interval) return std::nullopt;
  const auto& [before, span] = *interval;
  double cpu = 0;
  double io = 0;
  ForEachKept(
      before.processes, counters.processes,
      [](const ProcessCounters& a, const ProcessCounters& b) {
        return a.id == b.id && a.created == b.created;
      },
      [&](const ProcessCounters& old, const ProcessCounters& now) {
        cpu += static_cast<double>(Growth(old.cpu, now.cpu));
        io += static_cast<double>(Growth(old.io, now.io));
      });
  // CPU time over the time measured: a processor kept busy for the whole span is 100.
  return ActivityRates{.cpuPercent = cpu * 100 / (span * kUnitsPerMillisecond),
                       .bytesPerSecond = PerSecond(io, span)};
}

}  // namespace tamrivo
