#pragma once
// Claims a cash reward of the catalogue, POST "en/get/server_reward".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/Decimal.h"
#include "net/wire/WireJson.h"  // the mapping of every message

namespace wire {

struct ServerRewardRequest {
  static constexpr std::string_view kName = "ServerRewardRequest";

  std::int32_t user_id = 0;
  std::int32_t app_id = 0;
  std::int64_t t = 0;
  std::optional<std::string> type{};
  std::int32_t red_envelope_id = 0;
  base::Decimal money{};
  std::int32_t app_ver = 0;
  // The rewarded view that pays for an advert-gated reward (the load's view id); none for others.
  std::optional<std::string> uniq_id{};

  template <class Self, class Visitor>
  static void Map(Self& self, Visitor& visit) {
    visit("user_id", self.user_id);
    visit("app_id", self.app_id);
    visit("t", self.t);
    visit("type", self.type);
    visit("red_envelope_id", self.red_envelope_id);
    visit("money", self.money);
    visit("app_ver", self.app_ver);
    visit("uniq_id", self.uniq_id);
  }

  bool operator==(const ServerRewardRequest&) const = default;
};

}  // namespace wire
