#pragma once
// Asks for the live entries of a cache table, POST "en/get/usercache".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "net/wire/WireJson.h"  // the mapping of every message

namespace wire {

struct CacheUserGetRequest {
  static constexpr std::string_view kName = "CacheUserGetRequest";

  std::int32_t user_id = 0;
  std::int32_t app_id = 0;
  std::optional<std::string> table_name{};

  template <class Self, class Visitor>
  static void Map(Self& self, Visitor& visit) {
    visit("user_id", self.user_id);
    visit("app_id", self.app_id);
    visit("table_name", self.table_name);
  }

  bool operator==(const CacheUserGetRequest&) const = default;
};

}  // namespace wire
