#pragma once
// The server's clock, GET "en/get/servertime".

#include <cstdint>
#include <string_view>

#include "net/wire/WireJson.h"  // the mapping of every message

namespace wire {

struct ServerTimeResponse {
  static constexpr std::string_view kName = "ServerTimeResponse";

  std::int64_t servertime = 0;

  template <class Self, class Visitor>
  static void Map(Self& self, Visitor& visit) {
    visit("servertime", self.servertime);
  }

  bool operator==(const ServerTimeResponse&) const = default;
};

}  // namespace wire
