/*
 * Stands in for WeChat's login service with a fixed set of test users. Authorize issues a code for
 * a user, AccessToken trades it for a token, and UserInfo answers that token with the profile;
 * Handle routes requests to them. Codes, tokens and the planned failures are shared state under
 * mutex_. Errors found by these three steps travel as an errcode in the JSON body with HTTP status
 * 200, so a client has to look at the body.
 */
#include "devwechat/DevWeChatService.h"

#include <openssl/rand.h>
#include <openssl/sha.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "base/HexText.h"
#include "devwechat/AvatarPicture.h"

namespace devwechat {

namespace http = boost::beast::http;

namespace {

using Json = nlohmann::json;

std::string Sha256Hex(const std::string& text) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
  return base::HexText(digest);
}

std::string RandomHex(std::size_t bytes) {
  unsigned char buffer[32];
  // The size check comes first, so RAND_bytes can't write past the 32-byte buffer. The text is
  // twice as long as `bytes`: 16 gives 32 characters.
  if (bytes > sizeof buffer || RAND_bytes(buffer, static_cast<int>(bytes)) != 1) {
    throw std::runtime_error("no random bytes for a WeChat code");
  }
  return base::HexText({buffer, bytes});
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Query parameters, percent-decoded; a malformed escape drops the parameter.
std::map<std::string, std::string> ParseQuery(std::string_view query) {
  std::map<std::string, std::string> params;
  while (!query.empty()) {
    std::string_view pair = query.substr(0, query.find('&'));
    // The last pair has no '&' after it, so the extra 1 has to be capped at what is left.
    query.remove_prefix(std::min(query.size(), pair.size() + 1));
    auto equals = pair.find('=');
    if (equals == std::string_view::npos) continue;
    std::string value;
    bool ok = true;
    std::string_view raw = pair.substr(equals + 1);
    for (std::size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] == '%') {
        // Both digits must lie inside the value: "%41" gives 'A', while "%4" at the end counts as
        // malformed.
        const int high = i + 2 < raw.size() ? HexValue(raw[i + 1]) : -1;
        const int low = i + 2 < raw.size() ? HexValue(raw[i + 2]) : -1;
        if (high < 0 || low < 0) {
          ok = false;
          break;
        }
        value.push_back(static_cast<char>(high * 16 + low));
        i += 2;
      } else {
        value.push_back(raw[i] == '+' ? ' ' : raw[i]);
      }
    }
    // emplace keeps the first value when a name is repeated. Names are taken as written, without
    // percent-decoding.
    if (ok) params.emplace(std::string(pair.substr(0, equals)), std::move(value));
  }
  return params;
}

std::string Param(const std::map<std::string, std::string>& query, const char* name) {
  auto it = query.find(name);
  return it == query.end() ? std::string() : it->second;
}

std::string Error(int code, const char* message) {
  return Json{{"errcode", code}, {"errmsg", message}}.dump();
}

}  // namespace

DevWeChatService::DevWeChatService(DevWeChatSettings settings, std::function<std::int64_t()> now)
    : settings_(std::move(settings)), now_(std::move(now)) {
  // A caller can pass its own clock to control expiry; without one, the system clock in whole
  // seconds is used.
  if (!now_) {
    now_ = [] {
      return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
    };
  }
}

void DevWeChatService::SetBaseUrl(std::string baseUrl) {
  // AvatarUrl appends its path directly, so the slash has to be there. An empty base stays empty.
  if (!baseUrl.empty() && baseUrl.back() != '/') baseUrl += '/';
  base_url_ = std::move(baseUrl);
}

std::string DevWeChatService::OpenIdOf(const std::string& user) const {
  // Derived by hashing, so a user keeps the same open id across restarts without anything being
  // stored. The app id is part of the input, which makes the open id differ between apps, while
  // UnionIdOf leaves it out. The result is 28 characters: the letter and 27 hex digits.
  return "o" + Sha256Hex(settings_.app_id + "/openid/" + user).substr(0, 27);
}

std::string DevWeChatService::UnionIdOf(const std::string& user) const {
  return "u" + Sha256Hex("unionid/" + user).substr(0, 27);
}

std::string DevWeChatService::AvatarUrl(const std::string& user) const { return base_url_ + "avatar/" + user + ".png"; }

std::string DevWeChatService::IssueCode(const std::string& user) {
  std::string code = RandomHex(16);
  std::lock_guard lock(mutex_);
  // Expiry is stored as an absolute time, so a lifetime changed later wouldn't affect codes
  // already issued.
  codes_[code] = Grant{user, now_() + settings_.code_lifetime_seconds};
  return code;
}

void DevWeChatService::FailNext(int status, int count) {
  // Status and count change under one lock, so Handle never pairs a new count with an old status.
  std::lock_guard lock(mutex_);
  fail_status_ = status;
  fail_count_ = count;
}

std::string DevWeChatService::Users() const {
  Json users = Json::array();
  for (const TestUser& user : settings_.users) {
    users.push_back({{"user", user.user}, {"nickname", user.nickname}, {"headimgurl", AvatarUrl(user.user)}});
  }
  return Json{{"users", users}}.dump();
}

std::string DevWeChatService::Authorize(const std::map<std::string, std::string>& query) {
  if (Param(query, "appid") != settings_.app_id) return Error(40013, "invalid appid");
  const std::string user = Param(query, "user");
  if (!settings_.FindUser(user)) return Error(40003, "invalid user");
  // IssueCode takes mutex_ itself, so it is called here without the lock.
  return Json{{"code", IssueCode(user)}}.dump();
}

std::string DevWeChatService::AccessToken(const std::map<std::string, std::string>& query) {
  if (Param(query, "appid") != settings_.app_id) return Error(40013, "invalid appid");
  if (Param(query, "secret") != settings_.app_secret) return Error(40125, "invalid appsecret");
  if (Param(query, "grant_type") != "authorization_code") return Error(40002, "invalid grant_type");
  const std::string code = Param(query, "code");
  if (code.empty()) return Error(41008, "missing code");
  // Held from the lookup to the storing of the token, so of two concurrent requests with the same
  // code only one finds it.
  std::lock_guard lock(mutex_);
  auto grant = codes_.find(code);
  if (grant == codes_.end()) return Error(40029, "invalid code");
  // A code is good for one exchange, like WeChat's.
  Grant used = grant->second;
  // The grant was copied first because erasing destroys the entry. Erasing before the expiry check
  // means that an expired code is used up as well.
  codes_.erase(grant);
  // The last second still counts: a code issued at 1000 with a lifetime of 300 works at 1300 and
  // fails at 1301.
  if (used.expires_at < now_()) return Error(40029, "invalid code");
  std::string token = RandomHex(24);
  tokens_[token] = Grant{used.user, now_() + settings_.token_lifetime_seconds};
  return Json{{"access_token", token},
              {"expires_in", settings_.token_lifetime_seconds},
              {"refresh_token", RandomHex(24)},
              {"openid", OpenIdOf(used.user)},
              {"scope", "snsapi_userinfo"},
              {"unionid", UnionIdOf(used.user)}}
      .dump();
}

std::string DevWeChatService::UserInfo(const std::map<std::string, std::string>& query) {
  std::string user;
  {
    std::lock_guard lock(mutex_);
    auto token = tokens_.find(Param(query, "access_token"));
    if (token == tokens_.end()) return Error(40001, "invalid credential, access_token is invalid or not latest");
    if (token->second.expires_at < now_()) return Error(42001, "access_token expired");
    // Copied out so that the rest can run without the lock, when the entry might no longer be
    // there.
    user = token->second.user;
  }
  // The token alone isn't enough: the open id sent along must be the one derived for the token's
  // user.
  if (Param(query, "openid") != OpenIdOf(user)) return Error(40003, "invalid openid");
  const TestUser* profile = settings_.FindUser(user);
  return Json{{"openid", OpenIdOf(user)},
              {"nickname", profile ? profile->nickname : user},
              {"sex", 0},
              {"province", ""},
              {"city", ""},
              {"country", "CN"},
              {"headimgurl", AvatarUrl(user)},
              {"privilege", Json::array()},
              {"unionid", UnionIdOf(user)}}
      .dump();
}

server::HttpResponse DevWeChatService::Handle(const server::HttpRequest& request) {
  // Counted before any check, so refused and deliberately failed requests are included.
  ++requests_;
  std::string_view target(request.target().data(), request.target().size());
  std::string_view path = target.substr(0, target.find('?'));
  // A path shorter than the target means a '?' was found, and the 1 skips it.
  std::string_view query = path.size() < target.size() ? target.substr(path.size() + 1) : std::string_view();
  if (path.starts_with('/')) path.remove_prefix(1);

  server::HttpResponse response{http::status::ok, request.version()};
  response.set(http::field::content_type, "application/json; encoding=utf-8");
  if (request.method() != http::verb::get) {
    response.result(http::status::method_not_allowed);
    return response;
  }
  if (path.starts_with("sns/")) {
    // Planned failures hit only the "sns/" paths, so test users can still be listed and codes
    // issued meanwhile. The lock ends with this block, before the handlers below take it for
    // themselves.
    std::lock_guard lock(mutex_);
    if (fail_count_ > 0) {
      --fail_count_;
      response.result(static_cast<http::status>(fail_status_));
      return response;
    }
  }
  const auto params = ParseQuery(query);
  if (path == "dev/users") {
    response.body() = Users();
  } else if (path == "dev/authorize") {
    response.body() = Authorize(params);
  } else if (path == "sns/oauth2/access_token") {
    response.body() = AccessToken(params);
  } else if (path == "sns/userinfo") {
    response.body() = UserInfo(params);
  } else if (path.starts_with("avatar/") && path.ends_with(".png")) {
    // 7 is the length of "avatar/" and 11 adds that of ".png": "avatar/ann.png" has 14 characters,
    // leaving the 3 of "ann".
    const std::string user(path.substr(7, path.size() - 11));
    const TestUser* profile = settings_.FindUser(user);
    if (!profile) {
      response.result(http::status::not_found);
      return response;
    }
    response.set(http::field::content_type, "image/png");
    response.body() = AvatarPicture::Png(profile->color);
  } else {
    response.result(http::status::not_found);
    response.body() = Error(-1, "unknown request");
  }
  // Sets Content-Length from the body, so it has to follow the last change to the body.
  response.prepare_payload();
  return response;
}

server::HttpResponse DevWeChatService::RejectTooLarge(const server::HttpRequest& request) {
  server::HttpResponse response{http::status::payload_too_large, request.version()};
  // With an empty body this announces a length of zero, so the client doesn't wait for more.
  response.prepare_payload();
  return response;
}

}  // namespace devwechat
