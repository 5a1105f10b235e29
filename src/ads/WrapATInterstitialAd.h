#pragma once
// Routes the ad network's interstitial callbacks (video and picture kinds) to the wrapper of their placement. The
// first wrapper recorded for a placement stays; callbacks of placements without one are
// dropped. Everything else is forwarded to the network unchanged.

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "ads/AdNetworkClient.h"

class WrapATInterstitialAd final : public IAdNetworkListener {
 public:
  explicit WrapATInterstitialAd(std::shared_ptr<AdNetworkClient> client) : mClient(std::move(client)) {}

  void setListener(std::weak_ptr<IAdNetworkListener> listener, const std::string& placement);
  void loadInterstitialAd(const std::string& placement, const std::map<std::string, std::string>& extras);
  bool hasInterstitialAdReady(const std::string& placement);
  void showInterstitialAd(const std::string& placement, const std::string& scenario);

  void OnAdLoaded(const std::string& placement) override;
  void OnAdLoadFailed(const std::string& placement, const std::string& code, const std::string& message) override;
  void OnAdShown(const std::string& placement, const AdImpressionInfo& info) override;
  void OnAdRewarded(const std::string& placement, const AdImpressionInfo& info) override;
  void OnAdClosed(const std::string& placement, const AdImpressionInfo& info, bool rewarded) override;
  void OnAdClicked(const std::string& placement, const AdImpressionInfo& info) override;

 private:
  std::shared_ptr<IAdNetworkListener> ListenerOf(const std::string& placement);

  std::shared_ptr<AdNetworkClient> mClient;
  std::mutex mMutex;
  std::map<std::string, std::weak_ptr<IAdNetworkListener>> mListeners;
};
