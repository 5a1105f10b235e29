#pragma once
// The advert wrappers over the game's own ad network: one client of the network's service
// (its own thread), the two dispatchers, and a wrapper per placement. The game's default
// when AdManager has no other factory: the network at "ad_network.service_url" of the client
// settings, or the embedded network when that is empty and one runs in this process.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ads/AdNetworkClient.h"
#include "ads/IAdWrapFactory.h"
#include "ads/WrapATInterstitialAd.h"
#include "ads/WrapATRewardVideoAd.h"

class AdNetworkWrapFactory final : public IAdWrapFactory {
 public:
  explicit AdNetworkWrapFactory(std::shared_ptr<AdNetworkClient> client);
  ~AdNetworkWrapFactory() override;

  std::shared_ptr<AdWrap> Create(AdKind kind, const std::string& placement) override;
  std::shared_ptr<BannerAdWrap> CreateBanner(const std::string& placement) override;
  std::shared_ptr<NativeAdWrap> CreateNative(const std::string& placement) override;
  void SetCustomData(const std::string& key, const std::string& value) override;

  const std::shared_ptr<AdNetworkClient>& client() const { return mClient; }

  // The network the settings name, else the embedded one; none when neither is known.
  static std::shared_ptr<AdNetworkWrapFactory> FromSettings();
  // How to reach the embedded network while it runs (its address, the clock it judges views
  // by, lockstep for a game on a virtual clock); an empty service URL: none runs.
  static void SetEmbeddedService(AdNetworkClient::Options options);

 private:
  std::shared_ptr<AdNetworkClient> mClient;
  std::shared_ptr<WrapATRewardVideoAd> mRewardDispatcher;
  std::shared_ptr<WrapATInterstitialAd> mInterstitialDispatcher;
};
