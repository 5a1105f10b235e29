/*
 * Carries an account's device details as a plain struct whose Map hands each field, under its JSON
 * key, to whichever visitor walks it, so writing and reading share one list.
 */
#pragma once
// Device details of an account, POST "en/update/userinfo".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "net/wire/WireJson.h"  // the mapping of every message

namespace wire {

struct UpdateUserRequest {
  static constexpr std::string_view kName = "UpdateUserRequest";

  std::int32_t user_id = 0;
  std::int32_t app_id = 0;
  // An unset text is still sent, as null; an empty string goes out as "" instead.
  std::optional<std::string> app_version{};
  std::optional<std::string> name{};
  std::optional<std::string> did{};
  std::int32_t device_type = 0;
  std::optional<std::string> android_id{};
  std::int64_t t = 0;
  std::optional<std::string> af_status{};

  template <class Self, class Visitor>
  static void Map(Self& self, Visitor& visit) {
    // The visit order becomes the key order of the JSON, since wire::Json is an ordered_json.
    visit("user_id", self.user_id);
    visit("app_id", self.app_id);
    visit("app_version", self.app_version);
    visit("name", self.name);
    visit("did", self.did);
    visit("device_type", self.device_type);
    visit("android_id", self.android_id);
    visit("t", self.t);
    visit("af_status", self.af_status);
  }

  bool operator==(const UpdateUserRequest&) const = default;
};

}  // namespace wire
