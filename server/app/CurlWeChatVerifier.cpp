/*
 * Asks the WeChat API over libcurl whether an authorisation code or an access token is good.
 * ExchangeCode and Verify each build an escaped query, send it through Get and read the JSON
 * answer. They set the status to Refused once a readable answer has arrived and to the success
 * value after the last check, so a result returned earlier still carries its default status. Each
 * request uses its own curl handle, with no connection kept between calls.
 */
#include "app/CurlWeChatVerifier.h"

#include <memory>
#include <mutex>

#include <curl/curl.h>
#include <nlohmann/json.hpp>

#include "app/ServerLog.h"
#include "net/wire/WxModel.h"

namespace server {

namespace {

struct CurlDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
  auto* body = static_cast<std::string*>(user);
  constexpr std::size_t kMax = 64 * 1024;  // a profile is small; more is not WeChat
  // A return other than the number of bytes offered makes libcurl abort the transfer with an
  // error, so Get returns none rather than a cut-off body.
  if (body->size() + size * count > kMax) return 0;
  body->append(data, size * count);
  return size * count;
}

std::string Escape(CURL* curl, const std::string& text) {
  char* escaped = curl_easy_escape(curl, text.c_str(), static_cast<int>(text.size()));
  // curl_easy_escape returns null on failure, which becomes an empty text here; curl_free accepts
  // null.
  std::string out = escaped ? escaped : "";
  curl_free(escaped);
  return out;
}

}  // namespace

CurlWeChatVerifier::CurlWeChatVerifier(std::string apiHost, std::string appId, std::string appSecret, int timeoutMs)
    : host_(std::move(apiHost)), app_id_(std::move(appId)), app_secret_(std::move(appSecret)), timeout_ms_(timeoutMs) {
  // The global set-up runs once per process, however many verifiers are built.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::optional<std::string> CurlWeChatVerifier::Get(const std::string& what, const std::string& pathAndQuery) {
  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) return std::nullopt;
  // No separator is added and the paths passed in begin with "sns/", so the host has to end with
  // "/".
  const std::string url = host_ + pathAndQuery;
  std::string body;
  curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, static_cast<long>(timeout_ms_));
  curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout_ms_));
  // Keeps libcurl from using signals for its timeouts, which do not go well with several threads.
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &body);
  CURLcode result = curl_easy_perform(curl.get());
  long status = 0;
  curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
  // libcurl reports a 404 or 500 as CURLE_OK, so the status needs its own test. Redirects are not
  // followed, so a 302 fails here too.
  if (result != CURLE_OK || status != 200) {
    // The URL carries the secret or a token: log only the outcome.
    ServerLog::Warning("wechat {} failed: curl {} status {}", what, static_cast<int>(result), status);
    return std::nullopt;
  }
  return body;
}

WeChatGrant CurlWeChatVerifier::ExchangeCode(const std::string& code) {
  WeChatGrant grant;
  // This handle only serves Escape; Get opens another for the transfer.
  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) return grant;
  auto body = Get("code exchange", "sns/oauth2/access_token?appid=" + Escape(curl.get(), app_id_) +
                                       "&secret=" + Escape(curl.get(), app_secret_) + "&code=" +
                                       Escape(curl.get(), code) + "&grant_type=authorization_code");
  if (!body) return grant;
  wire::WxModel answer;
  if (!wire::FromText(*body, answer).empty()) {
    ServerLog::Warning("wechat code exchange: the answer is not a token answer");
    return grant;
  }
  grant.status = WeChatGrant::Status::Refused;
  grant.errcode = answer.errcode;
  if (answer.errcode != 0 || !answer.access_token || answer.access_token->empty() || !answer.openid ||
      answer.openid->empty()) {
    ServerLog::Info("wechat code exchange refused: errcode {}", answer.errcode);
    return grant;
  }
  grant.status = WeChatGrant::Status::Granted;
  grant.access_token = *answer.access_token;
  grant.openid = *answer.openid;
  return grant;
}

WeChatIdentity CurlWeChatVerifier::Verify(const std::string& accessToken, const std::string& openid) {
  WeChatIdentity identity;
  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) return identity;
  auto body = Get("check", "sns/userinfo?access_token=" + Escape(curl.get(), accessToken) +
                               "&openid=" + Escape(curl.get(), openid));
  if (!body) return identity;
  // With exceptions off, bad JSON gives a discarded value, which is not an object and ends at the
  // next check.
  auto json = nlohmann::json::parse(*body, nullptr, false);
  if (!json.is_object()) return identity;
  identity.status = WeChatIdentity::Status::Refused;
  auto text = [&](const char* key) {
    auto it = json.find(key);
    return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  auto errcode = json.find("errcode");
  // No errcode or an integer 0 counts as success; any other number, or a string "0", is a refusal.
  bool refused = errcode != json.end() && !(errcode->is_number_integer() && errcode->get<long long>() == 0);
  if (refused || text("openid") != openid) return identity;
  identity.status = WeChatIdentity::Status::Verified;
  identity.nickname = text("nickname");
  identity.avatar_url = text("headimgurl");
  identity.unionid = text("unionid");
  return identity;
}

}  // namespace server
