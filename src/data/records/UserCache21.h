#pragma once
// The second cache record, renewed at the clock's 03:00 tick. It holds no fields; its text is
// an empty object. It is read and written in the cache table "table9", whose reset hour the
// server keeps at 3 to match that tick.

#include <cstdint>
#include <string_view>

struct UserCache21 {
  static constexpr std::string_view kName = "UserCache21";
  static constexpr std::string_view kTable = "table9";
  static constexpr int32_t kResetHour = 3;

  template <class Self, class Visitor>
  static void Map(Self&, Visitor&) {}

  bool operator==(const UserCache21&) const = default;
};
