// The super properties in their order, with the groups present only when their sources
// exist, on every product-analytics event.

#include <gtest/gtest.h>

#include "AnalyticsFixture.h"
#include "analytics/AFModel.h"
#include "analytics/game/GameAnalyticsContext.h"
#include "base/JsonDump.h"
#include "data/ProfileManager.h"
#include "data/records/DataManager.h"
#include "host/AndroidManager.h"

using analyticstest::AnalyticsTest;

namespace {

// Attribution data sits in one object behind AfGet::afModel() that outlives a test, so both hooks
// reset it: a media_source left behind would add keys to the lists that other tests compare
// exactly.
class SuperPropertiesTest : public AnalyticsTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first and torn down last, so the context installed below lands on
    // top of its setup.
    AnalyticsTest::SetUp();
    AfGet::afModel().reset();
    DotManager::Instance()->SetContext(std::make_shared<GameAnalyticsContext>(AnalyticsSettings{}));
  }
  void TearDown() override {
    AfGet::afModel().reset();
    AnalyticsTest::TearDown();
  }
  // ordered_json keeps insertion order, where plain json would sort by name, so comparing the
  // returned list checks the order of the keys as well as their presence.
  static std::vector<std::string> Keys(const nlohmann::ordered_json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) keys.push_back(key);
    return keys;
  }
};

// Thirteen keys. The full list in the logged-in test keeps them in the same relative order, adds
// ten login keys after os_version, and slots media_source in after channel and af_status after
// total_logindays: 25 in all.
const std::vector<std::string> kWithoutLogin = {
    "distinct_id",  "device_id",       "app_version",          "os_version",          "latest_logintime",
    "channel",      "current_balance", "total_logindays",      "Shumeng_DID",         "event_withdraw_count",
    "event_withdraw_cash", "Total_withdraw", "Total_pay"};

}  // namespace

TEST_F(SuperPropertiesTest, WithoutALoginAnswerThereAreNoRegistrationOrBalanceKeys) {
  const auto properties = DotManager::Instance()->SuperProperties();
  EXPECT_EQ(Keys(properties), kWithoutLogin);
  EXPECT_EQ(properties["distinct_id"], analytics->distinctId);
  EXPECT_EQ(properties["device_id"], analytics->deviceId);
  EXPECT_EQ(properties["channel"], AndroidManager::Instance()->getChannel());
  EXPECT_EQ(properties["Shumeng_DID"], AndroidManager::Instance()->getUdd());
}

TEST_F(SuperPropertiesTest, AllGroupsInTheirOrderOnceLoggedInAndAttributed) {
  wire::CommLoginResponse login;
  login.ID = 7;
  login.created_at = 4'102'444'800;  // 2100-01-01 00:00 UTC: past the 32-bit seconds
  login.update_at = 1'766'455'200;
  login.money = base::Decimal::Parse("0.30");
  login.total_money = base::Decimal::Parse("1.2345");
  login.device_type = 2;
  DataManager::Instance()->SetUserInfo(login);
  AFModel af;
  af.media_source = "desk";
  af.af_status = "Non-organic";
  af.present = {{"media_source", true}, {"af_status", true}};
  AfGet::afModel() = af;

  const auto properties = DotManager::Instance()->SuperProperties();
  EXPECT_EQ(Keys(properties),
            (std::vector<std::string>{"distinct_id", "device_id", "app_version", "os_version", "regtime", "logintime",
                                      "dollar_number", "Shumeng_DeviceType", "event_red_envelope_total",
                                      "event_red_envelope_profit", "daily_rv", "history_rv", "CurrentLevel_number",
                                      "pass_level_count", "latest_logintime", "channel", "media_source",
                                      "current_balance", "total_logindays", "af_status", "Shumeng_DID",
                                      "event_withdraw_count", "event_withdraw_cash", "Total_withdraw", "Total_pay"}));
  // Midnight UTC plus eight hours.
  EXPECT_EQ(properties["regtime"], "2100-01-01 08:00:00.000") << "Asia/Shanghai";
  // Compared as dumped text because 0.3 and 0.30 are the same number: the trailing zero of the
  // decimal has to survive.
  EXPECT_EQ(base::JsonDump(properties["dollar_number"]), "0.30");
  // Both red envelope values are whole numbers at 10,000 to one: total_money 1.2345 gives 12345
  // and money 0.30 gives 3000.
  EXPECT_EQ(properties["event_red_envelope_total"], 12345);
  EXPECT_EQ(properties["event_red_envelope_profit"], 3000);
  EXPECT_EQ(properties["media_source"], "desk");
  EXPECT_EQ(properties["af_status"], "Non-organic");
}

TEST_F(SuperPropertiesTest, EveryProductEventCarriesThemAsTheyAreWhenItIsSent) {
  DotManager::Instance()->sendEvent("home_show");
  // The count changes between the first and the second event, so 0 in the first record and 2 in
  // the later ones shows that the properties are read afresh for each send.
  ProfileManager::Instance()->SetWdCount(2);
  DotManager::Instance()->sendEvent("Reg", DottingType::None);
  DotManager::Instance()->sendFirstEvent("First_Reg");
  const auto tracked = analytics->Calls("tga", "track");
  // sendFirstEvent is recorded as track_first, so three sends leave two track calls. The ASSERT
  // keeps tracked[1] in bounds.
  ASSERT_EQ(tracked.size(), 2u);
  EXPECT_EQ(Keys(tracked[0]["super"]), kWithoutLogin);
  EXPECT_EQ(tracked[0]["super"]["event_withdraw_count"], 0);
  EXPECT_EQ(tracked[1]["super"]["event_withdraw_count"], 2);
  EXPECT_EQ(analytics->Calls("tga", "track_first").at(0)["super"]["event_withdraw_count"], 2);
}

TEST(UnixSecondsTest, CreationTimesBeyondThirtyTwoBitsKeepTheirDate) {
  // 4'102'444'800 exceeds 2'147'483'647, the largest signed 32-bit value. Expected times are UTC
  // plus eight hours: 1'766'455'200 is 02:00 UTC on 23 December 2025, hence 10:00.
  EXPECT_EQ(GameAnalyticsContext::FromUnixSeconds(4'102'444'800), base::DateTime(2100, 1, 1, 8, 0, 0));
  EXPECT_EQ(GameAnalyticsContext::FromUnixSeconds(1'766'455'200), base::DateTime(2025, 12, 23, 10, 0, 0));
  // Out of the calendar's range: clamped, never thrown or wrapped.
  EXPECT_GT(GameAnalyticsContext::FromUnixSeconds(INT64_MAX), base::DateTime(9999, 12, 1, 0, 0, 0));
  EXPECT_LT(GameAnalyticsContext::FromUnixSeconds(INT64_MIN), base::DateTime(1, 1, 5, 0, 0, 0));
}

TEST_F(SuperPropertiesTest, ReadingTheBalanceForAnEventDoesNotFixItBeforeTheGameTakesIt) {
  wire::CommLoginResponse login;
  login.ID = 7;
  login.money = base::Decimal::Parse("0.30");
  DataManager::Instance()->SetUserInfo(login);
  // Sending the event reads the balance before the game has asked for it. If that reading were
  // kept as the game's own, CurMoney() at the end would still answer 0.30.
  DotManager::Instance()->sendEvent("home_show");
  EXPECT_EQ(base::JsonDump(analytics->Calls("tga", "track").at(0)["super"]["current_balance"]), "0.30");
  // A later answer carries the balance; the game's first reading must see it.
  login.money = base::Decimal::Parse("0.50");
  DataManager::Instance()->SetUserInfo(login);
  EXPECT_EQ(DataManager::Instance()->CurMoney().ToString(), "0.50");
}
