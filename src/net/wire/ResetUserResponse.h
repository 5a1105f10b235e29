#pragma once
// How many accounts a reset changed.

#include <cstdint>
#include <string_view>

#include "net/wire/WireJson.h"  // the mapping of every message

namespace wire {

struct ResetUserResponse {
  static constexpr std::string_view kName = "ResetUserResponse";

  std::int32_t effect = 0;

  template <class Self, class Visitor>
  static void Map(Self& self, Visitor& visit) {
    visit("effect", self.effect);
  }

  bool operator==(const ResetUserResponse&) const = default;
};

}  // namespace wire
