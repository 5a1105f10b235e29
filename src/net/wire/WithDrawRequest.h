#pragma once
// Asks for a payment to the bound WeChat account, POST "en/set/userwithdraw".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/Decimal.h"
#include "net/wire/WireJson.h"  // the mapping of every message

namespace wire {

struct WithDrawRequest {
  static constexpr std::string_view kName = "WithDrawRequest";

  std::int32_t user_id = 0;
  std::int32_t app_id = 0;
  std::int32_t wd_type = 0;
  base::Decimal withdraw_value{};
  std::optional<std::string> openid{};
  std::int64_t t = 0;

  template <class Self, class Visitor>
  static void Map(Self& self, Visitor& visit) {
    visit("user_id", self.user_id);
    visit("app_id", self.app_id);
    visit("wd_type", self.wd_type);
    visit("withdraw_value", self.withdraw_value);
    visit("openid", self.openid);
    visit("t", self.t);
  }

  bool operator==(const WithDrawRequest&) const = default;
};

}  // namespace wire
