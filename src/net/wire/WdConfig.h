#pragma once
// The withdrawal tiers (the "withdraw" payload) and the daily number of withdrawals.

#include <cstdint>
#include <string_view>
#include <vector>

#include "net/wire/WdMoneyLevel.h"
#include "net/wire/WireJson.h"  // the mapping of every message

namespace wire {

struct WdConfig {
  static constexpr std::string_view kName = "WdConfig";

  std::vector<WdMoneyLevel> money_level{};
  std::int32_t withdrawDailyMax = 0;

  template <class Self, class Visitor>
  static void Map(Self& self, Visitor& visit) {
    visit("money_level", self.money_level);
    visit("withdrawDailyMax", self.withdrawDailyMax);
  }

  bool operator==(const WdConfig&) const = default;
};

}  // namespace wire
