#pragma once
// The account as the server sees it; the login answer and the `user_info` of money answers.
// `session_token` is set only in login answers: later requests carry it as a bearer token and
// are signed with `sign_key`. `device_secret` comes once, in the answer that issues it: the
// device keeps it and later logins of this device id (and the reset) must present it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Decimal.h"
#include "net/wire/ExtItem.h"
#include "net/wire/WireJson.h"  // the mapping of every message

namespace wire {

struct CommLoginResponse {
  static constexpr std::string_view kName = "CommLoginResponse";

  std::int32_t ID = 0;
  std::int64_t created_at = 0;
  std::int64_t update_at = 0;
  std::int64_t login_at = 0;
  std::optional<std::string> name{};
  std::optional<std::string> avatar_url{};
  std::optional<std::string> invite_code{};
  std::optional<std::string> device_id{};
  std::optional<std::string> thirdparty_token{};
  std::optional<std::string> openid{};
  std::optional<std::string> country{};
  std::optional<std::string> adid{};
  std::int32_t app_id = 0;
  std::optional<std::string> app_version{};
  std::int32_t coin = 0;
  base::Decimal money{};
  std::int32_t rv_count = 0;
  std::int32_t is_register = 0;
  std::int32_t is_black = 1;
  std::vector<ExtItem> ext{};
  std::optional<std::string> device_tag{};
  base::Decimal total_money{};
  std::int32_t daily_count = 0;
  base::Decimal daily_amount{};
  std::optional<std::string> ip{};
  std::optional<std::string> city{};
  std::optional<std::string> did{};
  std::int32_t device_type = 0;
  std::int64_t black_time = 0;
  std::int32_t black_type = 0;
  base::Decimal rv_revenue{};
  std::optional<std::string> unionid{};
  std::optional<std::string> af_status{};
  std::optional<std::string> session_token{};
  std::optional<std::string> sign_key{};
  std::optional<std::string> device_secret{};

  template <class Self, class Visitor>
  static void Map(Self& self, Visitor& visit) {
    visit("ID", self.ID);
    visit("created_at", self.created_at);
    visit("update_at", self.update_at);
    visit("login_at", self.login_at);
    visit("name", self.name);
    visit("avatar_url", self.avatar_url);
    visit("invite_code", self.invite_code);
    visit("device_id", self.device_id);
    visit("thirdparty_token", self.thirdparty_token);
    visit("openid", self.openid);
    visit("country", self.country);
    visit("adid", self.adid);
    visit("app_id", self.app_id);
    visit("app_version", self.app_version);
    visit("coin", self.coin);
    visit("money", self.money);
    visit("rv_count", self.rv_count);
    visit("is_register", self.is_register);
    visit("is_black", self.is_black);
    visit("ext", self.ext);
    visit("device_tag", self.device_tag);
    visit("total_money", self.total_money);
    visit("daily_count", self.daily_count);
    visit("daily_amount", self.daily_amount);
    visit("ip", self.ip);
    visit("city", self.city);
    visit("did", self.did);
    visit("device_type", self.device_type);
    visit("black_time", self.black_time);
    visit("black_type", self.black_type);
    visit("rv_revenue", self.rv_revenue);
    visit("unionid", self.unionid);
    visit("af_status", self.af_status);
    visit("session_token", self.session_token);
    visit("sign_key", self.sign_key);
    visit("device_secret", self.device_secret);
  }

  bool operator==(const CommLoginResponse&) const = default;
};

}  // namespace wire
