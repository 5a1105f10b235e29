#pragma once
// The server's side of WeChat: exchanges a player's authorisation code for an access token
// and open id (with the app secret, which only the server holds), and checks a token and
// open id by reading the profile before an account is bound to them.

#include <string>

namespace server {

struct WeChatIdentity {
  enum class Status { Verified, Refused, Unavailable };
  Status status = Status::Unavailable;
  std::string nickname;
  std::string avatar_url;
  std::string unionid;
};

struct WeChatGrant {
  // Refused: WeChat answered with an error code; Unavailable: no usable answer at all.
  enum class Status { Granted, Refused, Unavailable };
  Status status = Status::Unavailable;
  std::string access_token;
  std::string openid;
  int errcode = 0;
};

class WeChatVerifier {
 public:
  virtual ~WeChatVerifier() = default;
  virtual WeChatGrant ExchangeCode(const std::string& code) = 0;
  virtual WeChatIdentity Verify(const std::string& accessToken, const std::string& openid) = 0;
};

}  // namespace server
