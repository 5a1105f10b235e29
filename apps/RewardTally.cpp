/*
 * Recognises reward claims by their URL and sorts the deciphered answers into granted and refused.
 */
#include "RewardTally.h"

#include <nlohmann/json.hpp>

#include "net/client/Config.h"
#include "net/wire/ApiPath.h"

bool RewardTally::IsClaim(const engine::HttpRequest& request) {
  return request.url.find(wire::ApiPath::kServerReward) != std::string::npos;
}

void RewardTally::Count(const engine::HttpResponse& response) {
  auto cipher = Config::Instance()->Cipher();
  if (!response.transportOk || response.status != 200 || !cipher) {
    ++mRefused;
    return;
  }
  // The browser's cipher answers later; the tally outlives the run's requests.
  cipher->Decipher(response.body, [this](std::optional<std::string> plain, wire::CipherError) {
    // Parsing without exceptions gives a discarded value for broken text, which is not an object
    // and so counts as refused.
    const auto answer = plain ? nlohmann::json::parse(*plain, nullptr, false) : nlohmann::json();
    // The defaults -1 and false make a missing field count as a refusal.
    const bool granted = answer.is_object() && answer.value("code", -1) == 0 && answer.contains("data") &&
                         answer["data"].is_object() && answer["data"].value("isValid", false);
    ++(granted ? mGranted : mRefused);
  });
}
