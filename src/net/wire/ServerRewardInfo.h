#pragma once
// Answer to a reward claim: whether it was granted, how much, and the account after it.

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/Decimal.h"
#include "net/wire/CommLoginResponse.h"
#include "net/wire/WireJson.h"  // the mapping of every message

namespace wire {

struct ServerRewardInfo {
  static constexpr std::string_view kName = "ServerRewardInfo";

  bool isValid = false;
  base::Decimal money{};
  std::int32_t red_envelope_val = 0;
  std::optional<CommLoginResponse> user_info{};

  template <class Self, class Visitor>
  static void Map(Self& self, Visitor& visit) {
    visit("isValid", self.isValid);
    visit("money", self.money);
    visit("red_envelope_val", self.red_envelope_val);
    visit("user_info", self.user_info);
  }

  bool operator==(const ServerRewardInfo&) const = default;
};

}  // namespace wire
