#pragma once
// One entry of a record list: the record's key and its JSON object text.

#include <optional>
#include <string>
#include <string_view>

#include "net/wire/WireJson.h"  // the mapping of every message

namespace wire {

struct UserData {
  static constexpr std::string_view kName = "UserData";

  std::optional<std::string> data_k{};
  std::optional<std::string> data_v{};

  template <class Self, class Visitor>
  static void Map(Self& self, Visitor& visit) {
    visit("data_k", self.data_k);
    visit("data_v", self.data_v);
  }

  bool operator==(const UserData&) const = default;
};

}  // namespace wire
