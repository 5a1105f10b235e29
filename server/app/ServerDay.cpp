#include "app/ServerDay.h"

namespace server {

namespace {
constexpr std::int64_t kDay = 86400;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
}  // namespace

std::int64_t ServerDay::DayOf(std::int64_t now) const { return FloorDiv(now + offset_, kDay); }

std::int64_t ServerDay::NextReset(std::int64_t writtenAt, int hour) const {
  // Shift so that the reset hour falls on a day boundary, then take the next boundary.
  const std::int64_t shift = offset_ - static_cast<std::int64_t>(hour) * 3600;
  const std::int64_t next = (FloorDiv(writtenAt + shift, kDay) + 1) * kDay;
  return next - shift;
}

}  // namespace server
