#pragma once
// What the ad network reports about a placement. Every call comes on the network client's
// own thread, never on the game's main thread.

#include <string>

#include "ads/AdImpressionInfo.h"

class IAdNetworkListener {
 public:
  virtual ~IAdNetworkListener() = default;
  virtual void OnAdLoaded(const std::string& placement) = 0;
  virtual void OnAdLoadFailed(const std::string& placement, const std::string& code, const std::string& message) = 0;
  virtual void OnAdShown(const std::string& placement, const AdImpressionInfo& info) = 0;
  // Rewarded videos: the network judged the view long enough and granted its reward.
  virtual void OnAdRewarded(const std::string& placement, const AdImpressionInfo& info) = 0;
  virtual void OnAdClosed(const std::string& placement, const AdImpressionInfo& info, bool rewarded) = 0;
  virtual void OnAdClicked(const std::string& placement, const AdImpressionInfo& info) = 0;
};
