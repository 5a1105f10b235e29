#pragma once
// The live entries of a cache table.

#include <cstdint>
#include <string_view>
#include <vector>

#include "net/wire/UserData.h"
#include "net/wire/WireJson.h"  // the mapping of every message

namespace wire {

struct CacheUserGetResponse {
  static constexpr std::string_view kName = "CacheUserGetResponse";

  std::int32_t user_id = 0;
  std::int32_t app_id = 0;
  std::vector<UserData> data{};

  template <class Self, class Visitor>
  static void Map(Self& self, Visitor& visit) {
    visit("user_id", self.user_id);
    visit("app_id", self.app_id);
    visit("data", self.data);
  }

  bool operator==(const CacheUserGetResponse&) const = default;
};

}  // namespace wire
