#pragma once
// Asks the configured WeChat API host for the user's profile ("sns/userinfo"): the call only
// succeeds for a live access token issued to that open id, and returns nickname and avatar.

#include <string>

#include "app/WeChatVerifier.h"

namespace server {

class CurlWeChatVerifier final : public WeChatVerifier {
 public:
  CurlWeChatVerifier(std::string apiHost, int timeoutMs);
  WeChatIdentity Verify(const std::string& accessToken, const std::string& openid) override;

 private:
  std::string host_;
  int timeout_ms_;
};

}  // namespace server
