/*
 * Declares a wrapper that registers itself with the client for its whole lifetime. The fixed card
 * size is the input of each load, and the pixel size and scale computed from it stay readable
 * afterwards.
 */
#pragma once
// The native-advert wrapper: a card of 614 x 345 canvas units, shown at a requested height.

#include <atomic>
#include <memory>
#include <string>

#include "ads/AdNetworkClient.h"
#include "ads/AdWrap.h"

class TopNativeAd final : public NativeAdWrap, public IAdNetworkListener {
 public:
  // Width and height are in canvas units, so they must be divided by scaleFactor before they go to
  // the network.
  static constexpr int adWidth = 614;
  static constexpr int adHeight = 345;

  TopNativeAd(std::string placement, std::shared_ptr<AdNetworkClient> client);
  ~TopNativeAd() override;

  void loadAd() override;
  // Passes through the other overload with a height of 0, so the readiness check applies here too.
  void showAd(RewardLocation location) override { showAd(0, location); }
  void showAd(float height, RewardLocation location) override;
  void HideAd() override;
  bool isAdReady() override;

  void OnAdLoaded(const std::string& placement) override;
  void OnAdLoadFailed(const std::string& placement, const std::string& code, const std::string& message) override;
  void OnAdShown(const std::string& placement, const AdImpressionInfo& info) override;
  void OnAdRewarded(const std::string&, const AdImpressionInfo&) override {}
  void OnAdClosed(const std::string& placement, const AdImpressionInfo& info, bool rewarded) override;
  void OnAdClicked(const std::string& placement, const AdImpressionInfo& info) override;

  std::string adId;
  // Atomic because the network's thread clears it while the main thread may be reading it in
  // loadAd.
  std::atomic<bool> isLoading{false};
  int newAdWidth = 0, newAdHeight = 0;  // screen pixels
  float scaleFactor = 1;                // canvas width / screen width

 private:
  std::shared_ptr<AdNetworkClient> mClient;
};
