/*
 * Declares a wrapper that must be owned by a shared_ptr, because its dispatcher refers to it only
 * weakly. Calls from the game and callbacks from the network meet in the load flag and the
 * location, which the methods guard with one mutex.
 */
#pragma once
// The interstitial wrapper (the video kind and the picture kind): one load at a time, the
// advert events when shown, and its slots raised as the network reports.

#include <memory>
#include <mutex>
#include <string>

#include "ads/AdWrap.h"
#include "ads/IAdNetworkListener.h"
#include "ads/WrapATInterstitialAd.h"

class TopInterstitialAd final : public AdWrap,
                                public IAdNetworkListener,
                                public std::enable_shared_from_this<TopInterstitialAd> {
 public:
  // The way to make an instance: the constructor is private because an object that is not
  // registered with the dispatcher would receive no callbacks.
  static std::shared_ptr<TopInterstitialAd> Create(std::string placement, std::shared_ptr<WrapATInterstitialAd> dispatcher);

  void loadAd() override;
  void showAd(RewardLocation location) override;
  bool isAdReady() override;

  void OnAdLoaded(const std::string& placement) override;
  void OnAdLoadFailed(const std::string& placement, const std::string& code, const std::string& message) override;
  void OnAdShown(const std::string& placement, const AdImpressionInfo& info) override;
  // Interstitials grant nothing, so a reward report is ignored.
  void OnAdRewarded(const std::string&, const AdImpressionInfo&) override {}
  void OnAdClosed(const std::string& placement, const AdImpressionInfo& info, bool rewarded) override;
  void OnAdClicked(const std::string& placement, const AdImpressionInfo& info) override;

  std::string adId;
  bool isLoading = false;
  // Location of the latest showAd call, None before the first; the failure and impression reports
  // use it.
  RewardLocation rewardLocation = RewardLocation::None;

 private:
  TopInterstitialAd(std::string placement, std::shared_ptr<WrapATInterstitialAd> dispatcher)
      : adId(std::move(placement)), mDispatcher(std::move(dispatcher)) {}

  // Shared, so the dispatcher lives at least as long as this wrapper.
  std::shared_ptr<WrapATInterstitialAd> mDispatcher;
  std::mutex mMutex;
};
