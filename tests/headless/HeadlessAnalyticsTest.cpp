// A headless game writes the product-analytics file in the user data folder: the start-up
// events with the super properties first on every event, first-occurrence events once per
// device over two launches, and the summary names both services' files.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "HeadlessDays.h"
#include "analytics/DesktopAttribution.h"
#include "analytics/DesktopProductAnalytics.h"
#include "engine/AudioBackend.h"
#include "engine/RecordingAudioBackend.h"
#include "HeadlessGameFixture.h"

namespace {

class HeadlessAnalyticsTest : public HeadlessGameFixture {
 protected:
  HeadlessAnalyticsTest() : HeadlessGameFixture("snack-analytics") {}
  void SetUp() override {
    HeadlessGameFixture::SetUp();
    game.seed = 3;
  }

};

TEST_F(HeadlessAnalyticsTest, TwoLaunchesWriteTheEventsWithTheirSuperPropertiesAndFirstEventsOnce) {
  HeadlessOptions session;
  session.minutes = 1;
  HeadlessCalendar calendar;
  calendar.days = 2;
  calendar.start = base::DateTime(2027, 1, 4, 10, 0, 0);
  const auto days = RunHeadlessDays(game, session, calendar);
  ASSERT_EQ(days.size(), 2u);
  const AnalyticsFacts& facts = days[1].summary.analytics;
  EXPECT_EQ(facts.productFile, (folder / DesktopProductAnalytics::kEventsFile).string());
  EXPECT_EQ(facts.attributionFile, (folder / DesktopAttribution::kEventsFile).string());
  const std::string summary = FormatSummary(days[1].summary);
  EXPECT_NE(summary.find("analytics file: " + facts.productFile + "\n"), std::string::npos) << summary;
  EXPECT_NE(summary.find("attribution file: " + facts.attributionFile + "\n"), std::string::npos) << summary;

  std::ifstream in(facts.productFile);
  std::vector<nlohmann::ordered_json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::ordered_json::parse(line));
  int firstReg = 0, starts = 0, appStarts = 0;
  std::string distinctId;
  for (const auto& line : lines) {
    if (line["type"] != "track") continue;
    const std::string event = line["event"];
    firstReg += event == "First_Reg";
    starts += event == "Start";
    appStarts += event == "app_start";
    if (distinctId.empty()) distinctId = line["distinct_id"];
    EXPECT_EQ(line["distinct_id"], distinctId) << "one install";
    if (event == "app_start" || event == "app_end") continue;  // automatic events carry no game properties
    // The super properties open every event's properties, in their order.
    std::vector<std::string> keys;
    for (const auto& [key, value] : line["properties"].items()) keys.push_back(key);
    ASSERT_GE(keys.size(), 4u) << event;
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 4),
              (std::vector<std::string>{"distinct_id", "device_id", "app_version", "os_version"}))
        << event;
    EXPECT_EQ(line["properties"]["distinct_id"], distinctId);
  }
  EXPECT_EQ(firstReg, 1) << "a first-occurrence event is kept once per device";
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(appStarts, 2);
}

}  // namespace
