#pragma once
// A named integer attached to an account.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "net/wire/WireJson.h"  // the mapping of every message

namespace wire {

struct ExtItem {
  static constexpr std::string_view kName = "ExtItem";

  std::optional<std::string> name{};
  std::int32_t value = 0;

  template <class Self, class Visitor>
  static void Map(Self& self, Visitor& visit) {
    visit("name", self.name);
    visit("value", self.value);
  }

  bool operator==(const ExtItem&) const = default;
};

}  // namespace wire
