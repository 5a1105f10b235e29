#pragma once
// The answer of WeChat's OAuth 2.0 access-token exchange ("sns/oauth2/access_token"), with
// WeChat's own field names. A refusal carries only `errcode` and `errmsg`.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "net/wire/WireJson.h"

namespace wire {

struct WxModel {
  static constexpr std::string_view kName = "WxModel";

  std::int32_t errcode = 0;
  std::optional<std::string> errmsg{};
  std::optional<std::string> access_token{};
  std::optional<std::string> refresh_token{};
  std::optional<std::string> openid{};
  std::optional<std::string> scope{};
  std::optional<std::string> unionid{};
  std::int32_t expires_in = 0;

  template <class Self, class Visitor>
  static void Map(Self& self, Visitor& visit) {
    visit("errcode", self.errcode);
    visit("errmsg", self.errmsg);
    visit("access_token", self.access_token);
    visit("refresh_token", self.refresh_token);
    visit("openid", self.openid);
    visit("scope", self.scope);
    visit("unionid", self.unionid);
    visit("expires_in", self.expires_in);
  }

  bool operator==(const WxModel&) const = default;
};

}  // namespace wire
