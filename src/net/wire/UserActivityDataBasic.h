#pragma once
// The account's streaks (one entry, or none before the first check-in).

#include <string_view>
#include <vector>

#include "net/wire/UserActivityData.h"
#include "net/wire/WireJson.h"  // the mapping of every message

namespace wire {

struct UserActivityDataBasic {
  static constexpr std::string_view kName = "UserActivityDataBasic";

  std::vector<UserActivityData> GetUserActivityResp{};

  template <class Self, class Visitor>
  static void Map(Self& self, Visitor& visit) {
    visit("GetUserActivityResp", self.GetUserActivityResp);
  }

  bool operator==(const UserActivityDataBasic&) const = default;
};

}  // namespace wire
