#pragma once
// The advert analytics the wrappers send: the impression-revenue event, the rewarded
// impression's value rule and the failed-load event. All calls on the main thread.

#include <string_view>

#include "ads/AdImpressionInfo.h"
#include "ads/RewardLocation.h"

class AdImpressionReport {
 public:
  static void Impression(const AdImpressionInfo& info, RewardLocation location);
  static void RewardedImpression(double publisherRevenue);
  // "ad_show_butnone" with "ad_location" and "ad_type" ("RV", "inter").
  static void LoadFailed(std::string_view adType, RewardLocation location, std::string_view errorCode);
};
