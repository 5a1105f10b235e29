#pragma once
// Server days in the configured zone (a fixed UTC offset): day numbers for daily caps and
// check-ins, and the reset boundaries of cache tables.

#include <cstdint>

namespace server {

class ServerDay {
 public:
  explicit ServerDay(int utcOffsetMinutes) : offset_(static_cast<std::int64_t>(utcOffsetMinutes) * 60) {}

  // Consecutive day number of `now` (days since 1970-01-01 in the server zone).
  std::int64_t DayOf(std::int64_t now) const;
  // The first moment after `writtenAt` at which the local clock shows `hour`:00:00.
  std::int64_t NextReset(std::int64_t writtenAt, int hour) const;

 private:
  std::int64_t offset_;
};

}  // namespace server
