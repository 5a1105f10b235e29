/*
 * Holds one withdrawal record and lists its fields for the JSON visitors. WithDrawListResponse
 * keeps these in a vector, where one unreadable entry makes the whole list fail.
 */
#pragma once
// One withdrawal of the history. `status`: 1 pending, 2 paid, 3 rejected (refunded).

#include <cstdint>
#include <string_view>

#include "base/Decimal.h"
#include "net/wire/WireJson.h"  // the mapping of every message

namespace wire {

struct WithDrawResp {
  static constexpr std::string_view kName = "WithDrawResp";

  std::int64_t id = 0;
  std::int64_t created_at = 0;
  std::int64_t updated_at = 0;
  std::int32_t uid = 0;
  std::int32_t app_id = 0;
  base::Decimal current_value{};
  std::int32_t rv_count = 0;
  std::int32_t wd_type = 0;
  base::Decimal withdraw_value{};
  // The default 0 is none of the three listed states; it remains when the key is absent or null.
  std::int32_t status = 0;
  std::int32_t cheat_status = 0;

  template <class Self, class Visitor>
  static void Map(Self& self, Visitor& visit) {
    visit("id", self.id);
    visit("created_at", self.created_at);
    visit("updated_at", self.updated_at);
    visit("uid", self.uid);
    visit("app_id", self.app_id);
    visit("current_value", self.current_value);
    visit("rv_count", self.rv_count);
    visit("wd_type", self.wd_type);
    visit("withdraw_value", self.withdraw_value);
    visit("status", self.status);
    visit("cheat_status", self.cheat_status);
  }

  // Compares every field, `updated_at` included, so two snapshots of the same withdrawal differ
  // once any of them changes.
  bool operator==(const WithDrawResp&) const = default;
};

}  // namespace wire
