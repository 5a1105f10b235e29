#pragma once
// Reads or reports the check-in streak, POST "en/get/useractivity" and "en/set/useractivity".

#include <cstdint>
#include <string_view>

#include "net/wire/WireJson.h"  // the mapping of every message

namespace wire {

struct UserActivity {
  static constexpr std::string_view kName = "UserActivity";

  std::int32_t user_id = 0;
  std::int32_t app_id = 0;
  std::int32_t level = 0;

  template <class Self, class Visitor>
  static void Map(Self& self, Visitor& visit) {
    visit("user_id", self.user_id);
    visit("app_id", self.app_id);
    visit("level", self.level);
  }

  bool operator==(const UserActivity&) const = default;
};

}  // namespace wire
