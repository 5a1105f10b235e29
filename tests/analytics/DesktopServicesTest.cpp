// The desktop services: JSON lines with name, time, distinct id and properties; the stored
// profile and first-occurrence events kept per device across restarts; the attribution's
// conversion data after its delay and what the game does with it.

#include <gtest/gtest.h>

#include "AnalyticsFixture.h"
#include "analytics/AFModel.h"
#include "analytics/DesktopAttribution.h"
#include "analytics/DesktopProductAnalytics.h"
#include "analytics/game/AnalyticsSettings.h"
#include "base/JsonDump.h"

#include <sstream>

using analyticstest::AnalyticsTest;

namespace {

class DesktopServicesTest : public AnalyticsTest {
 protected:
  // Each call opens the same folder with the same device id, so a second object behaves like the
  // next launch on that device.
  std::shared_ptr<DesktopProductAnalytics> NewProduct() {
    return std::make_shared<DesktopProductAnalytics>(folder, "device-1");
  }
};

}  // namespace

TEST_F(DesktopServicesTest, EventsAreLinesWithTheirSuperPropertiesFirst) {
  auto product = NewProduct();
  // The order b, a is deliberate: it shows that properties keep the order they were given in and
  // are not sorted.
  product->SetSuperProperties({{"b", 1}, {"a", 2}});
  product->Track("Start", {{"x", "y"}, {"a", 3}});
  product->Login("42");
  product->Track("home_show", nullptr);
  const auto lines = ReadLines(folder / DesktopProductAnalytics::kEventsFile);
  ASSERT_EQ(lines.size(), 3u);
  // The event's own a = 3 replaces the super property's 2 but keeps its place, and the new x goes
  // to the end. The time is fixed because the fixture runs on a virtual clock.
  EXPECT_EQ(base::JsonDump(lines[0]), R"({"type":"track","event":"Start","time":"2026-12-23 09:00:00.000","distinct_id":")" +
                                          product->DistinctId() + R"(","properties":{"b":1,"a":3,"x":"y"}})");
  EXPECT_EQ(lines[1]["type"], "login");
  EXPECT_EQ(lines[2]["account_id"], "42");
  // An event tracked with null properties still carries the super properties, and a is 2 again:
  // the override held for one event only.
  EXPECT_EQ(lines[2]["properties"], nlohmann::ordered_json({{"b", 1}, {"a", 2}}));
  EXPECT_EQ(product->DeviceId(), "device-1");
}

TEST_F(DesktopServicesTest, TheDeviceKeepsItsIdFirstEventsAndProfileAcrossRestarts) {
  auto product = NewProduct();
  const std::string id = product->DistinctId();
  EXPECT_EQ(id.size(), 32u);
  product->TrackFirst("First_Reg", nullptr);
  product->TrackFirst("First_Reg", nullptr);
  product->UserSet({{"total_logindays", 1}});
  product->UserSetOnce({{"create_time", "first"}});
  product->UserAdd({{"ad_count_rv", 1}});
  product->UserAdd({{"ad_count_rv", 2}, {"withdraw_cash", 0.5}});
  // The first object is gone before the second opens the folder, so what the second knows was read
  // from the files.
  product.reset();

  auto again = NewProduct();  // the next launch
  EXPECT_EQ(again->DistinctId(), id);
  again->TrackFirst("First_Reg", nullptr);
  again->UserSet({{"total_logindays", 2}});
  again->UserSetOnce({{"create_time", "second"}});
  // The counters continue from the stored values: ad_count_rv is 1 + 2 + 1 = 4 and withdraw_cash
  // is 0.5 + 0.25 = 0.75. A value that is not a number is left out, so "bad" does not appear in
  // the profile.
  again->UserAdd({{"ad_count_rv", 1}, {"withdraw_cash", 0.25}, {"bad", "text"}});
  EXPECT_EQ(again->Profile(), nlohmann::ordered_json::parse(
                                  R"({"total_logindays":2,"create_time":"first","ad_count_rv":4,"withdraw_cash":0.75})"));
  // First_Reg was tracked three times, twice in one launch and once in the next, and a single line
  // may result.
  int firsts = 0;
  for (const auto& line : ReadLines(folder / DesktopProductAnalytics::kEventsFile))
    firsts += line.value("event", "") == "First_Reg";
  EXPECT_EQ(firsts, 1) << "kept once per device";
}

TEST_F(DesktopServicesTest, AutomaticTrackingRecordsStartAndEndOfTheApp) {
  auto product = NewProduct();
  product->EnableAutoTrack();
  // Enabling twice must not subscribe twice, or each event below would appear double.
  product->EnableAutoTrack();
  engine->SetPaused(true);
  engine->SetPaused(false);
  engine->Quit();
  std::vector<std::string> events;
  for (const auto& line : ReadLines(folder / DesktopProductAnalytics::kEventsFile)) events.push_back(line["event"]);
  // Enabling gives the first start, the pause an end, the resume a second start, and quitting the
  // last end.
  EXPECT_EQ(events, (std::vector<std::string>{"app_start", "app_end", "app_start", "app_end"}));
}

TEST_F(DesktopServicesTest, AttributionSendsNothingBeforeItsStartThenAnswersWithConversionData) {
  DesktopAttribution::Options options;
  options.conversionDelaySeconds = 5;
  auto sdk = std::make_shared<DesktopAttribution>(folder, options);
  std::vector<std::string> received;
  // An event before Start() is dropped with a log line and not queued; holding events back until
  // the activation is the work of DotManager.
  sdk->LogEvent("early", {});
  sdk->Init("key", [&](const std::string& json) { received.push_back(json); });
  sdk->SetCustomerUserId("42");
  sdk->Start();
  sdk->LogEvent("Reg", {{"n", "1"}});
  // The delay of 5 seconds counts from Start(): nothing at 4.9 seconds, and the answer has come by
  // 5.1.
  engine->RunFor(4.9);
  EXPECT_TRUE(received.empty());
  engine->RunFor(0.2);
  ASSERT_EQ(received.size(), 1u);
  const auto model = AFModel::Parse(received[0]);
  ASSERT_TRUE(model);
  EXPECT_EQ(model->af_status, "Organic");
  EXPECT_TRUE(model->is_first_launch);
  // Has() tells a field that was absent from one that came empty.
  EXPECT_FALSE(model->Has("media_source"));

  const auto lines = ReadLines(folder / DesktopAttribution::kEventsFile);
  ASSERT_EQ(lines.size(), 3u) << "start, Reg, conversion data: the early event is dropped";
  EXPECT_EQ(lines[0]["type"], "start");
  EXPECT_EQ(lines[0]["properties"]["dev_key_set"], true);
  EXPECT_EQ(base::JsonDump(lines[0]).find("\"key\""), std::string::npos) << "the key itself is never written";
  EXPECT_EQ(lines[1]["event"], "Reg");
  EXPECT_EQ(lines[1]["customer_user_id"], "42");
  EXPECT_EQ(lines[1]["properties"]["n"], "1");
  EXPECT_EQ(CountLog("event early before the start is dropped"), 1);

  // The next launch is not the first.
  sdk = std::make_shared<DesktopAttribution>(folder, options);
  // Without this, the first element would still be the answer of the first launch.
  received.clear();
  sdk->Init("key", [&](const std::string& json) { received.push_back(json); });
  sdk->Start();
  engine->RunFor(5.1);
  ASSERT_EQ(received.size(), 1u);
  // The new object knows about the earlier launch only through the shared folder.
  EXPECT_FALSE(AFModel::Parse(received[0])->is_first_launch);
}

TEST_F(DesktopServicesTest, ConversionDataFeedsTheGameTheUserPropertiesAndItsEvent) {
  // The model is shared by the whole process and outlives a test, so it is reset before and after.
  AfGet::afModel().reset();
  AttributionStarter* starter = AttributionStarter::Instance();
  starter->Activation();
  // Activation hands the services a callback, which the fake keeps; calling it plays the part of
  // the SDK's answer.
  ASSERT_TRUE(analytics->conversion) << "registered for conversion data";
  analytics->conversion(R"({"af_status":"Non-organic","campaign":"c1","campaign_id":"9"})");
  ASSERT_TRUE(AfGet::afModel());
  EXPECT_EQ(AfGet::afModel()->campaign, "c1");
  EXPECT_EQ(context->conversions, 1);
  std::vector<std::pair<std::string, nlohmann::ordered_json>> once;
  for (const auto& line : analytics->Calls("tga", "user_set_once")) once.emplace_back(line["key"], line["value"]);
  // The fields missing from the answer are still set: the media source gets the text 未知
  // ("unknown"), the ad set fields an empty text. The order of the calls is checked too.
  EXPECT_EQ(once, (std::vector<std::pair<std::string, nlohmann::ordered_json>>{{"af_status", "Non-organic"},
                                                                               {"user_media_source", "未知"},
                                                                               {"campaign", "c1"},
                                                                               {"campaign_id", "9"},
                                                                               {"af_adset", ""},
                                                                               {"af_adset_id", ""}}));
  EXPECT_EQ(Names("tga").back(), "af_conversion_data_success");
  // Unreadable data changes nothing.
  analytics->conversion("not json");
  EXPECT_EQ(context->conversions, 1);
  AfGet::afModel().reset();
}

TEST(AnalyticsSettingsTest, TheShippedSettingsAndFaultyOnes) {
  std::ifstream in(clienttest::SourceFile("config/client.json"));
  std::stringstream text;
  text << in.rdbuf();
  const AnalyticsSettings shipped = AnalyticsSettings::Parse(text.str());
  // Only the length is compared, so another key of 22 characters passes as well.
  EXPECT_EQ(shipped.attribution.devKey.size(), 22u);
  EXPECT_TRUE(shipped.attribution.getConversionData);
  EXPECT_EQ(AFModel::Parse(shipped.attribution.desktop.conversionData)->af_status, "Organic");

  // Each entry breaks one rule: analytics must be an object, debug cannot be a text, the delay
  // cannot be negative, the conversion cannot be a bare text, and the root cannot be an array.
  const char* faulty[] = {
      R"({"analytics": []})",
      R"({"analytics": {"attribution": {"debug": "yes"}}})",
      R"({"analytics": {"attribution": {"conversion_delay_seconds": -1}}})",
      R"({"analytics": {"attribution": {"conversion": "Organic"}}})",
      R"([1])",
  };
  for (const char* f : faulty) EXPECT_THROW(AnalyticsSettings::Parse(f), std::runtime_error) << f;
  // A missing section is no fault: an empty object yields the defaults, here a delay of 3 seconds.
  EXPECT_EQ(AnalyticsSettings::Parse("{}").attribution.desktop.conversionDelaySeconds, 3);
}
