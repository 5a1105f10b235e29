#include "ads/AdImpressionReport.h"

#include "analytics/DotManager.h"
#include "base/Decimal.h"
#include "framework/StandIns.h"

namespace {

// The impression-revenue event's name: the mediation platform's prefix and "_ilrd".
constexpr const char* kImpressionEvent = "snackad_ilrd";

const StandIn& ValueRuleStandIn() {
  static const StandIn mark{"AdImpressionReport.RewardedImpression", "eCPM thresholds and attribution activation",
                            "a rewarded impression's value is not judged: no threshold event, no activation"};
  return mark;
}

std::string FormatName(const std::string& format) {
  if (format == "rewarded_video") return "RewardedVideo";
  if (format == "interstitial" || format == "interstitial_pic") return "Interstitial";
  if (format == "banner") return "Banner";
  if (format == "native") return "Native";
  return format;
}

}  // namespace

void AdImpressionReport::Impression(const AdImpressionInfo& info, RewardLocation location) {
  const std::string revenue = base::Decimal::FromDouble(info.PublisherRevenue()).ToString();
  DotManager::Properties properties{{"adunit_id", info.placement},
                                    {"adunit_name", ""},
                                    {"adunit_format", FormatName(info.format)},
                                    {"currency", info.currency},
                                    {"publisher_revenue", revenue},
                                    {"af_revenue", revenue},
                                    {"network_name", 0},
                                    {"network_placement_id", info.placement},
                                    {"adgroup_name", ""},
                                    {"adgroup_type", ""},
                                    {"adgroup_priority", 0},
                                    {"precision", "exact"},
                                    {"adgroup_id", info.network},
                                    {"id", info.impId},
                                    {"segment_id", 0},
                                    {"af_currency", "CNY"},
                                    {"location", RewardLocationName(location)}};
  DotManager::Instance()->sendEvent(kImpressionEvent, DottingType::None, properties);
}

void AdImpressionReport::RewardedImpression(double) { (void)ValueRuleStandIn(); }

void AdImpressionReport::LoadFailed(std::string_view adType, RewardLocation location, std::string_view errorCode) {
  DotManager::Instance()->sendEvent(
      "ad_show_butnone", DottingType::Tga,
      DotManager::Properties{{"ad_location", RewardLocationName(location)}, {"ad_type", std::string(adType)},
                             {"error_code", std::string(errorCode)}});
}
