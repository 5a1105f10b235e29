// The advert analytics the ad manager raises through the facade: the impression-revenue
// event with its properties in order, to both services, and the load failure.

#include <gtest/gtest.h>

#include "AnalyticsFixture.h"
#include "base/JsonDump.h"

using analyticstest::AnalyticsTest;

// One call must reach two places: the product service at once, and the stored attribution list as
// texts. Both keep the same property order, which the indexes at the end rely on.
TEST_F(AnalyticsTest, TheImpressionRevenueEventCarriesTheRecordAndTheLocationToBothServices) {
  AdImpression impression;
  impression.adunitId = "b6f1c0a2d3e4f7";
  impression.adunitFormat = "RewardedVideo";
  impression.publisherRevenue = 0.0123;
  impression.networkFirmId = 8;
  impression.networkPlacementId = "p-1";
  impression.adgroupPriority = 2;
  impression.precision = "exact";
  impression.adgroupId = "g-1";
  impression.id = "imp-1";
  impression.segmentId = 3;
  DotManager::Instance()->sendILRD(impression, "Guests");

  const auto tracked = analytics->Calls("tga", "track");
  ASSERT_EQ(tracked.size(), 1u);
  EXPECT_EQ(tracked[0]["name"], "snackad_ilrd");
  std::vector<std::string> keys;
  // The ordered JSON type iterates in insertion order, so this compares the order of the
  // properties as well as their names. Keys whose field the test never sets, such as adgroup_name,
  // must be present too.
  for (const auto& [key, value] : tracked[0]["properties"].items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"adunit_id", "adunit_name", "adunit_format", "currency",
                                            "publisher_revenue", "af_revenue", "network_name", "network_placement_id",
                                            "adgroup_name", "adgroup_type", "adgroup_priority", "precision",
                                            "adgroup_id", "id", "segment_id", "af_currency", "location"}));
  const auto& p = tracked[0]["properties"];
  // Comparing the dumped text checks how the number is written, not just that it is close to
  // 0.0123.
  EXPECT_EQ(base::JsonDump(p["publisher_revenue"]), "0.0123");
  // The network's name property carries the numeric networkFirmId, still as a number on this side.
  EXPECT_EQ(p["network_name"], 8);
  EXPECT_EQ(p["af_currency"], "CNY");
  EXPECT_EQ(p["location"], "Guests");
  // The attribution copy, as texts, waits for the activation.
  const auto stored = DotManager::Instance()->GETModels();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].key, "snackad_ilrd");
  // Index 4 is publisher_revenue and index 16 is location, counted from 0 in the key list above.
  EXPECT_EQ(stored[0].list[4].value, "0.0123");
  EXPECT_EQ(stored[0].list[16].value, "Guests");
}

TEST_F(AnalyticsTest, ALoadFailureNamesTheLocationTheKindAndTheError) {
  // The call takes kind, location, error, while the event lists the location first. Ordered JSON
  // objects are equal only when their keys come in the same order, so the expected order matters.
  DotManager::Instance()->sendAdLoadFail("RV", "Clean_Shop", "no_fill");
  const auto tracked = analytics->Calls("tga", "track");
  ASSERT_EQ(tracked.size(), 1u);
  EXPECT_EQ(tracked[0]["name"], "ad_show_butnone");
  EXPECT_EQ(tracked[0]["properties"],
            nlohmann::ordered_json({{"ad_location", "Clean_Shop"}, {"ad_type", "RV"}, {"error_code", "no_fill"}}));
}
