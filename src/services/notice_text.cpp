#include "services/notice_text.h"

#include "services/convert.h"

namespace tamrivo {
namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Two digits, with a leading zero below 10.
OwnedText TwoDigits(int32_t value) {
  const OwnedText digits = ToText(value);
  return ConcatTexts({value < 10 ? "0" : "", digits});
}

}  // namespace

OwnedText NoticeText(int32_t seconds, int64_t actionAt, const char* action) {
  const int64_t left = seconds < 0 ? 0 : seconds;
  const OwnedText minutes = ToText(static_cast<int32_t>((left + 59) / 60));
  // The second of the day, also for a moment before the wall clock's day 0.
  int64_t second = actionAt % kSecondsPerDay;
  if (second < 0) second += kSecondsPerDay;
  const OwnedText hour = TwoDigits(static_cast<int32_t>(second / 3600));
  const OwnedText minute = TwoDigits(static_cast<int32_t>(second / 60 % 60));
  return ConcatTexts({"将在 ", minutes, " 分钟后", action, "（", hour, ":", minute, "）"});
}

}  // namespace tamrivo
