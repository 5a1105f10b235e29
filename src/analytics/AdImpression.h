#pragma once
// One advert impression as the ad network's impression record describes it: the fields the
// impression-revenue event reports and the publisher revenue that prices the impression.

#include <cstdint>
#include <string>

struct AdImpression {
  std::string adunitId;      // the placement id
  std::string adunitFormat;  // "RewardedVideo", "Interstitial", ...
  std::string currency = "CNY";
  double publisherRevenue = 0;  // of this one impression, in `currency`
  int32_t networkFirmId = 0;
  std::string networkPlacementId;
  int32_t adgroupPriority = 0;  // the ad source's index in the waterfall
  std::string precision;
  std::string adgroupId;
  std::string id;  // the impression id
  int32_t segmentId = 0;
};
