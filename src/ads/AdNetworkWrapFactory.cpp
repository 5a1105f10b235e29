/*
 * Chooses which ad service the game talks to and builds the wrappers that share one client.
 * FromSettings takes the URL from the client settings, falls back to the options left by
 * SetEmbeddedService, and yields no factory when both are empty. Reward and interstitial wrappers
 * go through a dispatcher shared per format, while banner and native wrappers hold the client
 * directly.
 */
#include "ads/AdNetworkWrapFactory.h"

#include <fstream>
#include <mutex>

#include <nlohmann/json.hpp>

#include "ads/TopBannerAd.h"
#include "ads/TopInterstitialAd.h"
#include "ads/TopNativeAd.h"
#include "ads/TopVideoAd.h"
#include "framework/LogUtils.h"
#include "net/client/ClientSettings.h"

namespace {

struct EmbeddedService {
  std::mutex mutex;
  AdNetworkClient::Options options;
};

// A function-local static, so the mutex exists before its first use whichever caller comes first.
EmbeddedService& Embedded() {
  static EmbeddedService service;
  return service;
}

struct ClientNetworkSettings {
  std::string serviceUrl;
  int64_t timeoutMs = 5000;
};

// Lenient by design: an absent file, broken JSON or a value of the wrong type leaves the default,
// and a bad timeout does not discard a good URL.
ClientNetworkSettings ReadSettings() {
  ClientNetworkSettings out;
  std::ifstream in(ClientSettings::DefaultPath(), std::ios::binary);
  nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return out;
  auto section = json.find("ad_network");
  if (section == json.end() || !section->is_object()) return out;
  if (auto url = section->find("service_url"); url != section->end() && url->is_string()) out.serviceUrl = *url;
  if (auto t = section->find("request_timeout_ms"); t != section->end() && t->is_number_integer()) out.timeoutMs = *t;
  return out;
}

}  // namespace

// The dispatchers are built from mClient because the parameter has been moved from by then; this
// relies on mClient being declared first in the class. The client must not be null, as the
// destructor dereferences it.
AdNetworkWrapFactory::AdNetworkWrapFactory(std::shared_ptr<AdNetworkClient> client)
    : mClient(std::move(client)),
      mRewardDispatcher(std::make_shared<WrapATRewardVideoAd>(mClient)),
      mInterstitialDispatcher(std::make_shared<WrapATInterstitialAd>(mClient)) {}

AdNetworkWrapFactory::~AdNetworkWrapFactory() {
  // The client's thread calls the dispatchers and the wrappers: it ends first.
  mClient->Stop();
}

// Both interstitial kinds share one dispatcher. Banner and native kinds give null here, since they
// have their own creation methods.
std::shared_ptr<AdWrap> AdNetworkWrapFactory::Create(AdKind kind, const std::string& placement) {
  if (kind == AdKind::Reward) return TopVideoAd::Create(placement, mRewardDispatcher);
  if (kind == AdKind::Interstitial || kind == AdKind::InterstitialPic)
    return TopInterstitialAd::Create(placement, mInterstitialDispatcher);
  return nullptr;
}

std::shared_ptr<BannerAdWrap> AdNetworkWrapFactory::CreateBanner(const std::string& placement) {
  return std::make_shared<TopBannerAd>(placement, mClient);
}

std::shared_ptr<NativeAdWrap> AdNetworkWrapFactory::CreateNative(const std::string& placement) {
  return std::make_shared<TopNativeAd>(placement, mClient);
}

void AdNetworkWrapFactory::SetCustomData(const std::string& key, const std::string& value) {
  mClient->SetCustomData(key, value);
}

// Takes effect at the next FromSettings; a factory that already exists keeps the options it was
// built with.
void AdNetworkWrapFactory::SetEmbeddedService(AdNetworkClient::Options options) {
  auto& embedded = Embedded();
  std::lock_guard lock(embedded.mutex);
  embedded.options = std::move(options);
}

std::shared_ptr<AdNetworkWrapFactory> AdNetworkWrapFactory::FromSettings() {
  const ClientNetworkSettings settings = ReadSettings();
  AdNetworkClient::Options options;
  options.serviceUrl = settings.serviceUrl;
  options.requestTimeoutMs = settings.timeoutMs;
  if (options.serviceUrl.empty()) {
    auto& embedded = Embedded();
    std::lock_guard lock(embedded.mutex);
    // Copies the whole set, including clock and lockstep, so the timeout from the settings has to
    // be written again afterwards.
    options = embedded.options;
    options.requestTimeoutMs = settings.timeoutMs;
  }
  if (options.serviceUrl.empty()) return nullptr;
  LogUtils::Log("AdNetworkWrapFactory", "ad network at", options.serviceUrl);
  return std::make_shared<AdNetworkWrapFactory>(std::make_shared<AdNetworkClient>(std::move(options)));
}
