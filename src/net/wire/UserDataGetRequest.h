#pragma once
// Asks for records by key, POST "en/get/userdata".

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "net/wire/WireJson.h"  // the mapping of every message

namespace wire {

struct UserDataGetRequest {
  static constexpr std::string_view kName = "UserDataGetRequest";

  std::int32_t user_id = 0;
  std::int32_t app_id = 0;
  std::vector<std::string> key{};

  template <class Self, class Visitor>
  static void Map(Self& self, Visitor& visit) {
    visit("user_id", self.user_id);
    visit("app_id", self.app_id);
    visit("key", self.key);
  }

  bool operator==(const UserDataGetRequest&) const = default;
};

}  // namespace wire
