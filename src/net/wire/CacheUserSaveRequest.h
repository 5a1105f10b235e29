#pragma once
// Saves an entry of a cache table that empties at its reset hour, POST "en/user/cache".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/wire/UserData.h"
#include "net/wire/WireJson.h"  // the mapping of every message

namespace wire {

struct CacheUserSaveRequest {
  static constexpr std::string_view kName = "CacheUserSaveRequest";

  std::int32_t user_id = 0;
  std::int32_t app_id = 0;
  std::int32_t hour = 0;
  std::optional<std::string> table_name{};
  std::vector<UserData> data{};

  template <class Self, class Visitor>
  static void Map(Self& self, Visitor& visit) {
    visit("user_id", self.user_id);
    visit("app_id", self.app_id);
    visit("hour", self.hour);
    visit("table_name", self.table_name);
    visit("data", self.data);
  }

  bool operator==(const CacheUserSaveRequest&) const = default;
};

}  // namespace wire
