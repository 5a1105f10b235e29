#pragma once
// A range of seconds between two speech bubbles or expressions.

#include <cstdint>
#include <string_view>

#include "net/wire/WireJson.h"  // the mapping of every message

namespace wire {

struct SpaceInterval {
  static constexpr std::string_view kName = "SpaceInterval";

  std::int32_t min = 2;
  std::int32_t max = 4;

  template <class Self, class Visitor>
  static void Map(Self& self, Visitor& visit) {
    visit("min", self.min);
    visit("max", self.max);
  }

  bool operator==(const SpaceInterval&) const = default;
};

}  // namespace wire
