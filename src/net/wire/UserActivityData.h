/*
 * Holds one streak record and lists its fields for the JSON visitors, so that a vector of records
 * can be read entry by entry.
 */
#pragma once
// The check-in streak: `days` consecutive server days.

#include <cstdint>
#include <string_view>

#include "net/wire/WireJson.h"  // the mapping of every message

namespace wire {

struct UserActivityData {
  static constexpr std::string_view kName = "UserActivityData";

  // After reading, 0 can mean a key that was absent or null as well as a sent 0.
  std::int64_t created_at = 0;
  std::int64_t updated_at = 0;
  std::int32_t uid = 0;
  std::int32_t app_id = 0;
  std::int32_t level = 0;
  std::int32_t days = 0;

  template <class Self, class Visitor>
  static void Map(Self& self, Visitor& visit) {
    visit("created_at", self.created_at);
    visit("updated_at", self.updated_at);
    visit("uid", self.uid);
    visit("app_id", self.app_id);
    visit("level", self.level);
    visit("days", self.days);
  }

  bool operator==(const UserActivityData&) const = default;
};

}  // namespace wire
