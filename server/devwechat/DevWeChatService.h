#pragma once
// The development WeChat service: what the game needs of WeChat, for the test users of its
// settings, answered the way WeChat answers (HTTP 200 with `errcode`/`errmsg` on a refusal).
//   GET dev/users                          the test users: user, nickname, headimgurl
//   GET dev/authorize?appid=&user=         the authorisation a player approves: a one-time code
//   GET sns/oauth2/access_token?appid=&secret=&code=&grant_type=authorization_code
//                                          code -> access_token, openid, unionid (code used once)
//   GET sns/userinfo?access_token=&openid= the profile: openid, nickname, headimgurl, unionid
//   GET avatar/<user>.png                  the avatar picture
// Open ids and union ids are derived from the application id and the user name, so a test
// user keeps the same identity across restarts. Codes and tokens live in memory.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "devwechat/DevWeChatSettings.h"
#include "http/HttpHandler.h"

namespace devwechat {

class DevWeChatService final : public server::HttpHandler {
 public:
  // `now` gives Unix seconds; by default the system clock.
  explicit DevWeChatService(DevWeChatSettings settings, std::function<std::int64_t()> now = nullptr);

  // Where the service is reached, ending in "/": the avatar addresses start with it.
  void SetBaseUrl(std::string baseUrl);
  const std::string& BaseUrl() const { return base_url_; }
  const DevWeChatSettings& settings() const { return settings_; }

  server::HttpResponse Handle(const server::HttpRequest& request) override;
  server::HttpResponse RejectTooLarge(const server::HttpRequest& request) override;

  // The stable identities of a test user for this application.
  std::string OpenIdOf(const std::string& user) const;
  std::string UnionIdOf(const std::string& user) const;
  // A code as the authorisation step hands it out, for tests and headless players.
  std::string IssueCode(const std::string& user);

  // Fault injection for tests: the next `count` requests to "sns/" are answered with this
  // HTTP status and an empty body, as a failing WeChat front does.
  void FailNext(int status, int count = 1);
  int Requests() const { return requests_.load(); }

 private:
  struct Grant {
    std::string user;
    std::int64_t expires_at = 0;
  };

  std::string Users() const;
  std::string Authorize(const std::map<std::string, std::string>& query);
  std::string AccessToken(const std::map<std::string, std::string>& query);
  std::string UserInfo(const std::map<std::string, std::string>& query);
  std::string AvatarUrl(const std::string& user) const;

  DevWeChatSettings settings_;
  std::function<std::int64_t()> now_;
  std::string base_url_;
  std::mutex mutex_;
  std::map<std::string, Grant> codes_;
  std::map<std::string, Grant> tokens_;
  int fail_status_ = 0;
  int fail_count_ = 0;
  std::atomic<int> requests_{0};
};

}  // namespace devwechat
