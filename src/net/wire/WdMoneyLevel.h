#pragma once
// One withdrawal tier: `type` non-zero marks a large one-time tier; `count` withdrawals left.

#include <cstdint>
#include <string_view>

#include "base/Decimal.h"
#include "net/wire/WireJson.h"  // the mapping of every message

namespace wire {

struct WdMoneyLevel {
  static constexpr std::string_view kName = "WdMoneyLevel";

  std::int32_t type = 0;
  base::Decimal money{};
  std::int32_t count = 0;
  std::int32_t shop_level = 0;
  std::int32_t days = 0;

  template <class Self, class Visitor>
  static void Map(Self& self, Visitor& visit) {
    visit("type", self.type);
    visit("money", self.money);
    visit("count", self.count);
    visit("shop_level", self.shop_level);
    visit("days", self.days);
  }

  bool operator==(const WdMoneyLevel&) const = default;
};

}  // namespace wire
