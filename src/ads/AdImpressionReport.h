#pragma once
// The advert analytics of the wrappers, in the analytics' own terms: the network's impression
// record becomes the impression-revenue event, a rewarded video's start is priced for the
// eCPM thresholds and the activation, and a failed load is reported with its location. All
// calls on the main thread.

#include <string_view>

#include "ads/AdImpressionInfo.h"
#include "ads/RewardLocation.h"
#include "analytics/AdImpression.h"

class AdImpressionReport {
 public:
  // The impression-revenue event: an interstitial shown, a rewarded video's reward granted.
  static void Impression(const AdImpressionInfo& info, RewardLocation location);
  // A rewarded video started playing, worth `publisherRevenue` (yuan).
  static void RewardedImpression(double publisherRevenue);
  // "ad_show_butnone" with "ad_location", "ad_type" ("RV", "inter") and the error code.
  static void LoadFailed(std::string_view adType, RewardLocation location, std::string_view errorCode);

  // The analytics' view of the network's record.
  static AdImpression ToAnalytics(const AdImpressionInfo& info);
};
