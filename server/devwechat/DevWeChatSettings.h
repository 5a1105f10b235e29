#pragma once
// Settings of the development WeChat service (config/devwechat.json): the application it
// serves, its secret, the test users and the lifetimes of codes and tokens. The game server's
// "wechat" settings carry the same application id and secret.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace devwechat {

class DevWeChatSettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TestUser {
  std::string user;      // the name the authorisation step asks for ("xiaoming")
  std::string nickname;  // shown to the player
  std::string color;     // "#RRGGBB", the avatar's colour
};

struct DevWeChatSettings {
  std::string listen = "127.0.0.1:0";
  std::string app_id;
  std::string app_secret;
  std::int64_t code_lifetime_seconds = 300;
  std::int64_t token_lifetime_seconds = 7200;
  std::vector<TestUser> users;

  const TestUser* FindUser(const std::string& user) const;

  // Throws DevWeChatSettingsError naming the faulty setting.
  static DevWeChatSettings Parse(const std::string& text);
  static DevWeChatSettings Load(const std::string& path);
};

}  // namespace devwechat
