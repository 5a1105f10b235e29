/*
 * Holds one impression report as plain data. Map pairs each field with its JSON key, so a single
 * list describes the message in both directions.
 */
#pragma once
// Reports a rewarded-advert impression, POST "en/check/imp_callback".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/Decimal.h"
#include "net/wire/WireJson.h"  // the mapping of every message

namespace wire {

struct CheckAdRequest {
  static constexpr std::string_view kName = "CheckAdRequest";

  std::int32_t user_id = 0;
  std::int32_t app_id = 0;
  std::optional<std::string> uniq_id{};
  base::Decimal rv_value{};
  std::int32_t app_ver = 0;
  std::int32_t is_money = 0;

  // Self deduces to a const or a mutable type, so the same list can hand a visitor fields to read
  // or to fill.
  template <class Self, class Visitor>
  static void Map(Self& self, Visitor& visit) {
    visit("user_id", self.user_id);
    visit("app_id", self.app_id);
    visit("uniq_id", self.uniq_id);
    visit("rv_value", self.rv_value);
    visit("app_ver", self.app_ver);
    visit("is_money", self.is_money);
  }

  bool operator==(const CheckAdRequest&) const = default;
};

}  // namespace wire
