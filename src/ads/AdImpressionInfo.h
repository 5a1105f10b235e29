#pragma once
// The impression record the ad network passes with show, reward, click and close callbacks.

#include <cstdint>
#include <string>

struct AdImpressionInfo {
  std::string impId;
  std::string placement;      // the ad unit (placement) id
  std::string placementName;
  std::string format;         // "rewarded_video", "interstitial", "interstitial_pic", "banner", "native"
  std::string network;
  std::string currency;
  std::string revenue;        // publisher revenue, decimal text in `currency`
  std::string customData;     // of the load ("{appId}_{uuId}" for rewarded videos)
  std::string scenario;       // the reward location name given at show
  int64_t videoMs = 0;        // rewarded video / video interstitial length
  int64_t closeDelayMs = 0;   // interstitials: when the close button appears

  double PublisherRevenue() const;
};
