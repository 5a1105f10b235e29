#pragma once
// The banner wrapper: a strip at the bottom of the screen, as wide as the screen and 100
// pixels high (150 on screens taller than 1920).

#include <atomic>
#include <memory>
#include <string>

#include "ads/AdNetworkClient.h"
#include "ads/AdWrap.h"

class TopBannerAd final : public BannerAdWrap, public IAdNetworkListener {
 public:
  TopBannerAd(std::string placement, std::shared_ptr<AdNetworkClient> client);
  ~TopBannerAd() override;

  void loadAd() override;
  void showAd(RewardLocation location) override;
  bool isAdReady() override { return isLoaded; }
  void hideAd() override;
  void cleanAd() override;

  void OnAdLoaded(const std::string& placement) override;
  void OnAdLoadFailed(const std::string& placement, const std::string& code, const std::string& message) override;
  void OnAdShown(const std::string& placement, const AdImpressionInfo& info) override;
  void OnAdRewarded(const std::string&, const AdImpressionInfo&) override {}
  void OnAdClosed(const std::string& placement, const AdImpressionInfo& info, bool rewarded) override;
  void OnAdClicked(const std::string& placement, const AdImpressionInfo& info) override;

  // The banner height the network is asked for on a screen of this height.
  static int BannerHeight(int screenHeight) { return screenHeight <= 1920 ? 100 : 150; }

  std::string adId;
  std::atomic<bool> isLoaded{false};

 private:
  std::shared_ptr<AdNetworkClient> mClient;
};
