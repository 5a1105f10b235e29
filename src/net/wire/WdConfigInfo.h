#pragma once
// A configuration payload: `value` holds the JSON text of a `WdConfig`.

#include <optional>
#include <string>
#include <string_view>

#include "net/wire/WireJson.h"  // the mapping of every message

namespace wire {

struct WdConfigInfo {
  static constexpr std::string_view kName = "WdConfigInfo";

  std::optional<std::string> value{};

  template <class Self, class Visitor>
  static void Map(Self& self, Visitor& visit) {
    visit("value", self.value);
  }

  bool operator==(const WdConfigInfo&) const = default;
};

}  // namespace wire
