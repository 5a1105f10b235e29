#pragma once
// Checks a WeChat access token and open id before an account is bound to them.

#include <string>

namespace server {

struct WeChatIdentity {
  enum class Status { Verified, Refused, Unavailable };
  Status status = Status::Unavailable;
  std::string nickname;
  std::string avatar_url;
  std::string unionid;
};

class WeChatVerifier {
 public:
  virtual ~WeChatVerifier() = default;
  virtual WeChatIdentity Verify(const std::string& accessToken, const std::string& openid) = 0;
};

}  // namespace server
