#include "RewardTally.h"

#include <nlohmann/json.hpp>

#include "net/client/Config.h"
#include "net/wire/ApiPath.h"

bool RewardTally::IsClaim(const engine::HttpRequest& request) {
  return request.url.find(wire::ApiPath::kServerReward) != std::string::npos;
}

void RewardTally::Count(const engine::HttpResponse& response) {
  bool granted = false;
  if (response.transportOk && response.status == 200) {
    auto cipher = Config::Instance()->Cipher();
    const auto plain = cipher ? cipher->Decipher(response.body) : std::nullopt;
    const auto answer = plain ? nlohmann::json::parse(*plain, nullptr, false) : nlohmann::json();
    if (answer.is_object() && answer.value("code", -1) == 0 && answer.contains("data") && answer["data"].is_object())
      granted = answer["data"].value("isValid", false);
  }
  ++(granted ? mGranted : mRefused);
}
