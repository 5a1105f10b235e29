#pragma once
// Device login (platform 0) or WeChat bind (platform 1), POST "en/user/login". A device login
// presents the device's secret once one was issued. A bind carries the WeChat authorisation
// code in `code`: the server exchanges it with the app secret only it holds (a bind may instead
// carry an access token and open id it checks). A WeChat login without a session recovers the
// account bound to that WeChat identity on this device.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "net/wire/WireJson.h"  // the mapping of every message

namespace wire {

struct CommLoginRequest {
  static constexpr std::string_view kName = "CommLoginRequest";

  std::int32_t user_id = 0;
  std::int32_t app_id = 0;
  std::int32_t platform = 0;
  std::optional<std::string> token{};
  std::optional<std::string> openid{};
  std::optional<std::string> device_id{};
  std::optional<std::string> name{};
  std::optional<std::string> avatar_url{};
  std::optional<std::string> country{};
  std::optional<std::string> adid{};
  std::optional<std::string> app_version{};
  std::optional<std::string> code{};
  std::optional<std::string> device_secret{};

  template <class Self, class Visitor>
  static void Map(Self& self, Visitor& visit) {
    visit("user_id", self.user_id);
    visit("app_id", self.app_id);
    visit("platform", self.platform);
    visit("token", self.token);
    visit("openid", self.openid);
    visit("device_id", self.device_id);
    visit("name", self.name);
    visit("avatar_url", self.avatar_url);
    visit("country", self.country);
    visit("adid", self.adid);
    visit("app_version", self.app_version);
    visit("code", self.code);
    visit("device_secret", self.device_secret);
  }

  bool operator==(const CommLoginRequest&) const = default;
};

}  // namespace wire
