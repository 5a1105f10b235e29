#pragma once
// The endpoint paths below the API base path, as client and server both use them.

#include <string_view>

namespace wire {

struct ApiPath {
  static constexpr std::string_view kLogin = "en/user/login";
  static constexpr std::string_view kUpdateUser = "en/update/userinfo";
  static constexpr std::string_view kSaveUserData = "en/user/data";
  static constexpr std::string_view kGetUserData = "en/get/userdata";
  static constexpr std::string_view kSaveCache = "en/user/cache";
  static constexpr std::string_view kGetCache = "en/get/usercache";
  static constexpr std::string_view kServerTime = "en/get/servertime";
  static constexpr std::string_view kResetUser = "en/reset/user";
  static constexpr std::string_view kWithdraw = "en/set/userwithdraw";
  static constexpr std::string_view kWithdrawList = "en/get/userwithdraw";
  static constexpr std::string_view kCheckAd = "en/check/imp_callback";
  static constexpr std::string_view kServerReward = "en/get/server_reward";
  static constexpr std::string_view kConfig = "en/user/config";  // GET, query "en=" + escaped cipher
  static constexpr std::string_view kGetActivity = "en/get/useractivity";
  static constexpr std::string_view kSetActivity = "en/set/useractivity";

  // Query of a configuration request, before encryption: "key={0}&app_ver={1}&app_id={2}".
  static constexpr std::string_view kConfigQueryParam = "en";
};

// Headers of every request.
struct ApiHeader {
  static constexpr std::string_view kLang = "lang";
  static constexpr std::string_view kIv = "iv";
  static constexpr std::string_view kPackage = "Pkg-Name";
  static constexpr std::string_view kAppId = "app_id";
  static constexpr std::string_view kContentType = "application/json;charset=utf-8";
  // The session token of the login answer: "Authorization: Bearer <token>".
  static constexpr std::string_view kAuthorization = "Authorization";
  static constexpr std::string_view kBearerPrefix = "Bearer ";
  // Idempotency key of reward claims and withdrawals: a replay gets the first answer.
  static constexpr std::string_view kRequestId = "X-Request-Id";
  // A request of a session is signed (RequestSignature): the Unix time it was made and the
  // lower-case hex HMAC-SHA256 of it under the session's key. Every signed request carries a
  // request id of its own.
  static constexpr std::string_view kTimestamp = "X-Timestamp";
  static constexpr std::string_view kSignature = "X-Signature";
};

}  // namespace wire
