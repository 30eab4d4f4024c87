#include "services/notice_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "services/datetime.h"

namespace tamrivo {
namespace {

int64_t At(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second) {
  return SecondsOf(MakeDateTime(year, month, day, hour, minute, second));
}

TEST(NoticeText, NamesWholeMinutesRoundedUpTheActionAndItsTimeOfDay) {
  const struct {
    int32_t seconds;
    int64_t actionAt;
    const char* action;
    const char* text;
  } cases[] = {
      // The marks themselves, and looks that come a second late or early.
      {1800, At(2026, 12, 13, 22, 30, 0), "关机", "将在 30 分钟后关机（22:30）"},
      {600, At(2026, 12, 13, 23, 0, 59), "休眠", "将在 10 分钟后休眠（23:00）"},
      {599, At(2026, 12, 13, 23, 0, 0), "重启", "将在 10 分钟后重启（23:00）"},
      {300, At(2026, 12, 13, 8, 5, 0), "注销", "将在 5 分钟后注销（08:05）"},
      {301, At(2026, 12, 13, 8, 5, 1), "冬眠", "将在 6 分钟后冬眠（08:05）"},
      {61, At(2026, 12, 13, 0, 0, 0), "关机", "将在 2 分钟后关机（00:00）"},
      // Across midnight and the end of a year: the time of day alone.
      {600, At(2026, 12, 31, 23, 59, 59) + 600, "关机", "将在 10 分钟后关机（00:09）"},
      // A day before the wall clock's day 0 keeps its time of day.
      {300, At(1899, 12, 29, 23, 55, 0), "关机", "将在 5 分钟后关机（23:55）"},
      // Nothing left, and the most a schedule can show.
      {0, At(2026, 12, 13, 7, 0, 0), "关机", "将在 0 分钟后关机（07:00）"},
      {-5, At(2026, 12, 13, 7, 0, 0), "关机", "将在 0 分钟后关机（07:00）"},
      {std::numeric_limits<int32_t>::max(), At(2026, 12, 13, 7, 0, 0), "关机",
       "将在 35791395 分钟后关机（07:00）"},
      // No item selected.
      {300, At(2026, 12, 13, 12, 34, 0), "", "将在 5 分钟后（12:34）"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(std::string(NoticeText(c.seconds, c.actionAt, c.action).view()), c.text)
        << c.seconds << " s, " << c.actionAt;
  }
}

}  // namespace
}  // namespace tamrivo
