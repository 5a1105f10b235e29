/*
 * Names the account and the device in one flat message, with Map tying each field to its JSON key.
 */
#pragma once
// Deletes the account's progress, POST "en/reset/user".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "net/wire/WireJson.h"  // the mapping of every message

namespace wire {

struct ResetUserRequest {
  static constexpr std::string_view kName = "ResetUserRequest";

  std::int32_t user_id = 0;
  std::int32_t app_id = 0;
  // Optional, so an unset value stays distinct from an empty string; the same holds for the secret
  // below.
  std::optional<std::string> device_id{};
  std::optional<std::string> device_secret{};

  template <class Self, class Visitor>
  static void Map(Self& self, Visitor& visit) {
    visit("user_id", self.user_id);
    visit("app_id", self.app_id);
    visit("device_id", self.device_id);
    visit("device_secret", self.device_secret);
  }

  bool operator==(const ResetUserRequest&) const = default;
};

}  // namespace wire
