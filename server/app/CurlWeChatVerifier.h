#pragma once
// Talks to the configured WeChat API host: "sns/oauth2/access_token" turns an authorisation
// code into an access token and open id, "sns/userinfo" only succeeds for a live access token
// issued to that open id and returns nickname and avatar. URLs carry the secret or a token,
// so only outcomes are logged.

#include <optional>
#include <string>

#include "app/WeChatVerifier.h"

namespace server {

class CurlWeChatVerifier final : public WeChatVerifier {
 public:
  CurlWeChatVerifier(std::string apiHost, std::string appId, std::string appSecret, int timeoutMs);
  WeChatGrant ExchangeCode(const std::string& code) override;
  WeChatIdentity Verify(const std::string& accessToken, const std::string& openid) override;

 private:
  // The body of a 200 answer to host + path + query; none for any other outcome.
  std::optional<std::string> Get(const std::string& what, const std::string& pathAndQuery);

  std::string host_;
  std::string app_id_;
  std::string app_secret_;
  int timeout_ms_;
};

}  // namespace server
