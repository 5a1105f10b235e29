/*
 * Maps the network's impression record onto the analytics' own and hands it, the price of a
 * rewarded video and failed loads to the DotManager. ToAnalytics does the mapping; the other
 * methods keep no state and pass their values straight on.
 */
#include "ads/AdImpressionReport.h"

#include "analytics/DotManager.h"

namespace {

// Both interstitial kinds share one name, so a picture interstitial is also reported as
// "Interstitial". A format not listed here passes through unchanged.
std::string FormatName(const std::string& format) {
  if (format == "rewarded_video") return "RewardedVideo";
  if (format == "interstitial" || format == "interstitial_pic") return "Interstitial";
  if (format == "banner") return "Banner";
  if (format == "native") return "Native";
  return format;
}

}  // namespace

AdImpression AdImpressionReport::ToAnalytics(const AdImpressionInfo& info) {
  AdImpression impression;
  impression.adunitId = info.placement;
  impression.adunitFormat = FormatName(info.format);
  // With no currency in the record, the value AdImpression starts with stays.
  if (!info.currency.empty()) impression.currency = info.currency;
  impression.publisherRevenue = info.PublisherRevenue();
  impression.networkPlacementId = info.placement;
  // One network and no waterfall: its name stands for the ad group, the figure is exact.
  impression.precision = "exact";
  impression.adgroupId = info.network;
  impression.id = info.impId;
  return impression;
}

void AdImpressionReport::Impression(const AdImpressionInfo& info, RewardLocation location) {
  DotManager::Instance()->sendILRD(ToAnalytics(info), RewardLocationName(location));
}

void AdImpressionReport::RewardedImpression(double publisherRevenue) {
  DotManager::Instance()->OnRewardedImpression(publisherRevenue);
}

void AdImpressionReport::LoadFailed(std::string_view adType, RewardLocation location, std::string_view errorCode) {
  DotManager::Instance()->sendAdLoadFail(adType, RewardLocationName(location), errorCode);
}
