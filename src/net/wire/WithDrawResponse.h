#pragma once
// A recorded withdrawal: its id (the bill number a payment provider gets) and the account after it.

#include <cstdint>
#include <optional>
#include <string_view>

#include "net/wire/CommLoginResponse.h"
#include "net/wire/WireJson.h"  // the mapping of every message

namespace wire {

struct WithDrawResponse {
  static constexpr std::string_view kName = "WithDrawResponse";

  std::int32_t effect = 0;
  std::int64_t create_id = 0;
  std::int64_t t = 0;
  std::optional<CommLoginResponse> user_info{};

  template <class Self, class Visitor>
  static void Map(Self& self, Visitor& visit) {
    visit("effect", self.effect);
    visit("create_id", self.create_id);
    visit("t", self.t);
    visit("user_info", self.user_info);
  }

  bool operator==(const WithDrawResponse&) const = default;
};

}  // namespace wire
