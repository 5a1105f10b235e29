/*
 * Answers the configuration and server time endpoints. GetConfig splits the deciphered query,
 * checks the application and hands the key to Payload, which prefers what storage holds over the
 * configured default.
 */
#include "app/ConfigService.h"

#include <map>

#include "app/ApiReply.h"
#include "net/wire/CommConfigInfo.h"
#include "net/wire/ServerTimeResponse.h"

namespace server {

namespace {

// "a=1&b=2" -> {a: 1, b: 2}; none when a pair has no "=" or a key repeats.
std::optional<std::map<std::string, std::string, std::less<>>> SplitQuery(std::string_view query) {
  std::map<std::string, std::string, std::less<>> params;
  while (!query.empty()) {
    std::string_view pair = query.substr(0, query.find('&'));
    // Drops the pair and its "&"; the last pair has none, so min keeps the count within the view.
    // A trailing "&" is thus accepted, while an empty pair between two others is not.
    query.remove_prefix(std::min(query.size(), pair.size() + 1));
    auto eq = pair.find('=');
    if (eq == std::string_view::npos || eq == 0) return std::nullopt;
    if (!params.emplace(std::string(pair.substr(0, eq)), std::string(pair.substr(eq + 1))).second) return std::nullopt;
  }
  return params;
}

}  // namespace

std::optional<std::string> ConfigService::Payload(const std::string& key) {
  auto fallback = ctx_.config.default_payloads.find(key);
  // The defaults decide which keys exist: a stored payload without a default is not served.
  if (fallback == ctx_.config.default_payloads.end()) return std::nullopt;
  if (auto stored = ctx_.storage.GetConfigPayload(key)) return stored;
  return fallback->second;
}

wire::BaseModel ConfigService::GetConfig(ApiCall& call, std::string_view plainQuery) {
  auto params = SplitQuery(plainQuery);
  if (!params) return Refuse(ApiError::BadQuery);
  auto key = params->find("key");
  auto appId = params->find("app_id");
  if (key == params->end() || appId == params->end()) return Refuse(ApiError::BadQuery);
  // Compared as text, so "07" does not match application 7.
  if (appId->second != std::to_string(call.app->app_id)) return Refuse(ApiError::AppMismatch);
  auto payload = Payload(key->second);
  if (!payload) return Refuse(ApiError::UnknownConfigKey);
  wire::CommConfigInfo answer;
  answer.value = std::move(*payload);
  return Reply(answer);
}

wire::BaseModel ConfigService::ServerTime(ApiCall& call) {
  wire::ServerTimeResponse answer;
  answer.servertime = call.now;
  return Reply(answer);
}

}  // namespace server
