#pragma once
// The rewarded-video wrapper: loads with the data the server matches a reward by (the
// player's id and "{appId}_{uuId}"), keeps one load at a time (a load that never answered is
// given up after 300 s), counts the view and reports its analytics, and on the reward keeps
// the view's id and revenue for the server check before raising onAdLoadReward.

#include <memory>
#include <mutex>
#include <string>

#include "ads/AdWrap.h"
#include "ads/IAdNetworkListener.h"
#include "ads/WrapATRewardVideoAd.h"
#include "base/DateTime.h"

class TopVideoAd final : public AdWrap, public IAdNetworkListener, public std::enable_shared_from_this<TopVideoAd> {
 public:
  static constexpr double kLostLoadSeconds = 300;

  static std::shared_ptr<TopVideoAd> Create(std::string placement, std::shared_ptr<WrapATRewardVideoAd> dispatcher);

  void loadAd() override;
  void showAd(RewardLocation location) override;
  bool isAdReady() override;

  void OnAdLoaded(const std::string& placement) override;
  void OnAdLoadFailed(const std::string& placement, const std::string& code, const std::string& message) override;
  void OnAdShown(const std::string& placement, const AdImpressionInfo& info) override;
  void OnAdRewarded(const std::string& placement, const AdImpressionInfo& info) override;
  void OnAdClosed(const std::string& placement, const AdImpressionInfo& info, bool rewarded) override;
  void OnAdClicked(const std::string& placement, const AdImpressionInfo& info) override;

  // The view id a reward's custom data names: what follows its first "_"; `fallback` (the
  // wrapper's own uuId) when the text has no "_".
  static std::string ViewIdOf(const std::string& customData, const std::string& fallback);

  // State, read by tests.
  std::string adId;
  bool isLoading = false;
  bool isReward = false;
  bool isClose = false;
  base::DateTime lastLoadTime;
  RewardLocation rewardLocation = RewardLocation::None;
  std::string uuId;

 private:
  TopVideoAd(std::string placement, std::shared_ptr<WrapATRewardVideoAd> dispatcher);
  static std::string NewUuId();
  void RaiseCloseOnMainThread();

  std::shared_ptr<WrapATRewardVideoAd> mDispatcher;
  std::mutex mMutex;  // the flags are written by the network's thread too
};
