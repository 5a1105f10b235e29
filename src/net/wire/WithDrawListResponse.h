#pragma once
// The account's withdrawals, newest first.

#include <string_view>
#include <vector>

#include "net/wire/WithDrawResp.h"
#include "net/wire/WireJson.h"  // the mapping of every message

namespace wire {

struct WithDrawListResponse {
  static constexpr std::string_view kName = "WithDrawListResponse";

  std::vector<WithDrawResp> GetUserWithdrawResp{};

  template <class Self, class Visitor>
  static void Map(Self& self, Visitor& visit) {
    visit("GetUserWithdrawResp", self.GetUserWithdrawResp);
  }

  bool operator==(const WithDrawListResponse&) const = default;
};

}  // namespace wire
