// Attribution events wait in "af_event_his" until the activation, which sends them once in
// order; the activation rule and the eCPM thresholds of rewarded impressions.

#include <gtest/gtest.h>

#include "AnalyticsFixture.h"
#include "analytics/ModifyDicValueType.h"

using analyticstest::AnalyticsTest;

// The two dotting types differ in their targets: Af goes to the attribution side alone, while None
// goes to product analytics and attribution. That is why only "Reg" shows up under "tga" although
// both events end up in the stored list.
TEST_F(AnalyticsTest, BeforeActivationAttributionEventsAreStoredAndProductEventsGoAtOnce) {
  auto* dot = DotManager::Instance();
  dot->sendEvent("sessions_3", DottingType::Af, {{"n", 3}, {"ok", true}, {"none", nullptr}, {"t", "x"}});
  EXPECT_TRUE(Names("af").empty());
  auto stored = dot->GETModels();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].key, "sessions_3");
  ASSERT_EQ(stored[0].list.size(), 4u);
  // Values are turned into texts when they are stored: the number 3 becomes "3" and true becomes
  // "true".
  EXPECT_EQ(stored[0].list[0].value, "3");
  EXPECT_EQ(stored[0].list[1].value, "true");
  EXPECT_EQ(stored[0].list[2].value, "") << "a missing value is the empty text";
  EXPECT_EQ(stored[0].list[3].value, "x");
  // The exact text is compared because the list has to be readable by a later launch; a change of
  // format would strand events already stored on a device.
  EXPECT_EQ(StoredText(), R"([{"key":"sessions_3","list":[{"key":"n","value":"3"},{"key":"ok","value":"true"},)"
                          R"({"key":"none","value":""},{"key":"t","value":"x"}]}])");

  dot->sendEvent("Reg", DottingType::None);
  EXPECT_EQ(Names("tga"), (std::vector<std::string>{"Reg"})) << "product analytics at once";
  ASSERT_EQ(dot->GETModels().size(), 2u);
  EXPECT_EQ(dot->GETModels()[1].key, "Reg");
}

TEST_F(AnalyticsTest, StoredEventsSurviveARestartAndActivationSendsThemOnceInOrder) {
  DotManager::Instance()->sendEvent("sessions_3", DottingType::Af);
  DotManager::Instance()->sendEvent("day2open", DottingType::None, {{"day", 2}});
  // The restart replaces the singletons, so the two events can come only from the preferences.
  // Pointers taken before it must not be used again, hence the new Instance() calls.
  Restart();
  ASSERT_EQ(DotManager::Instance()->GETModels().size(), 2u);

  AttributionStarter* starter = AttributionStarter::Instance();
  starter->Activation();
  EXPECT_TRUE(starter->isInit);
  EXPECT_EQ(analytics->attributionStarts, 1);
  EXPECT_EQ(Names("af"), (std::vector<std::string>{"sessions_3", "day2open"}));
  // The day was given as the number 2 but arrives as "2", since it passed through the stored
  // texts.
  EXPECT_EQ(analytics->Calls("af", "track")[1]["properties"], nlohmann::ordered_json({{"day", "2"}}));
  // The list is removed once sent, which keeps a later activation or launch from sending it again.
  EXPECT_FALSE(engine::Preferences::Shared().HasKey(DotManager::kAfEventHisKey));
  EXPECT_EQ(engine::Preferences::Shared().GetInt(AttributionStarter::kActivationKey), 1);

  starter->Activation();
  EXPECT_EQ(analytics->attributionStarts, 1) << "a second activation starts nothing";
  EXPECT_EQ(Names("af").size(), 2u);
  // From now on attribution events go out at once.
  DotManager::Instance()->sendEvent("ad_rv_show", DottingType::Af);
  EXPECT_EQ(Names("af").back(), "ad_rv_show");
  EXPECT_FALSE(engine::Preferences::Shared().HasKey(DotManager::kAfEventHisKey));
}

TEST_F(AnalyticsTest, AnActivatedInstallStartsAtLaunchWithoutSendingEventsStoredMeanwhile) {
  // This leaves the activation flag in the preferences, so the launch after the restart counts as
  // already activated.
  AttributionStarter::Instance()->Activation();
  Restart();
  // An event stored by a build that ran before the start (the store is written directly).
  engine::Preferences::Shared().SetString(DotManager::kAfEventHisKey, R"([{"key":"late","list":[]}])");
  AttributionStarter* starter = AttributionStarter::Instance();
  EXPECT_FALSE(starter->isInit) << "not before the scene starts it";
  // The first frame starts the attribution by itself. Unlike Activation(), this start leaves the
  // stored list alone, so the late event is neither sent nor lost.
  engine->Step();
  EXPECT_TRUE(starter->isInit);
  EXPECT_EQ(analytics->attributionStarts, 1);
  EXPECT_TRUE(Names("af").empty());
  EXPECT_EQ(DotManager::Instance()->GETModels().size(), 1u);
}

TEST_F(AnalyticsTest, AnUnreadableStoredListIsKeptAsideAndANewListStarts) {
  // A cut-off JSON text stands for a damaged store. It must be copied to the second key before the
  // new list overwrites the first.
  engine::Preferences::Shared().SetString(DotManager::kAfEventHisKey, "[{\"key\":");
  DotManager::Instance()->sendEvent("sessions_5", DottingType::Af);
  EXPECT_EQ(engine::Preferences::Shared().GetString(DotManager::kAfEventHisUnreadableKey), "[{\"key\":");
  ASSERT_EQ(DotManager::Instance()->GETModels().size(), 1u);
  EXPECT_EQ(CountLog("stored attribution events unreadable"), 1);
}

TEST_F(AnalyticsTest, TheThresholdEventsFireOnTheRegistrationDayForEachThresholdBelowTheEcpm) {
  // With the default level of 100 the larger revenues below would activate the attribution and
  // empty the stored list, and the counts per case would no longer hold.
  context->activationLevel = 100000;  // no activation here
  struct Case {
    double revenue;
    std::optional<int32_t> loginDays;
    std::vector<std::string> events;
  };
  const std::string p = DotManager::kAdPlatformPrefix;
  // The eCPM is the revenue times 1000 and must be above a threshold, not equal to it: 0.060 gives
  // 60 and fires nothing, 0.0605 gives 60.5 and passes 60, 0.250 gives 250 and passes the six up
  // to 200. Login day 0 is the registration day; day 1 or an unknown day fires nothing.
  const std::vector<Case> cases = {
      {0.060, 0, {}},
      {0.0605, 0, {p + "_ilrd_over60"}},
      {0.250, 0,
       {p + "_ilrd_over60", p + "_ilrd_over80", p + "_ilrd_over100", p + "_ilrd_over150", p + "_ilrd_over180",
        p + "_ilrd_over200"}},
      {0.301, 0,
       {p + "_ilrd_over60", p + "_ilrd_over80", p + "_ilrd_over100", p + "_ilrd_over150", p + "_ilrd_over180",
        p + "_ilrd_over200", p + "_ilrd_over300"}},
      {0.250, 1, {}},
      {0.250, std::nullopt, {}},
  };
  for (const Case& c : cases) {
    analytics->lines.clear();
    context->loginDays = c.loginDays;
    // The recorded lines are cleared for each case but the stored list keeps growing, so only its
    // increase is compared.
    const size_t storedBefore = DotManager::Instance()->GETModels().size();
    DotManager::Instance()->OnRewardedImpression(c.revenue);
    EXPECT_EQ(Names("tga"), c.events) << c.revenue;
    // Both services: the attribution side keeps them until its start.
    EXPECT_EQ(DotManager::Instance()->GETModels().size() - storedBefore, c.events.size()) << c.revenue;
  }
}

TEST_F(AnalyticsTest, ActivationNeedsTheEcpmFloorWithinTheWindowAfterRegistration) {
  context->loginDays = 3;  // no thresholds
  struct Case {
    double revenue;
    int64_t secondsAfterRegistration;
    bool activates;
  };
  // The fixture's numbers apply: a floor of 100 and a window of 30 minutes, both inclusive.
  // Revenue 0.100 gives exactly 100 and activates; 1800 seconds after registration still counts,
  // 1801 does not.
  const Case cases[] = {
      {0.099, 60, false},       // eCPM 99 < 100
      {0.100, 60, true},        // exactly the floor
      {0.500, 30 * 60, true},   // the window's last second
      {0.500, 30 * 60 + 1, false},
  };
  for (const Case& c : cases) {
    Restart();
    // Restart() installs a new context with its default values, so the login day has to be set
    // again for each case.
    context->loginDays = 3;
    context->now = *context->registeredAt + c.secondsAfterRegistration;
    AttributionStarter* starter = AttributionStarter::Instance();
    DotManager::Instance()->OnRewardedImpression(c.revenue);
    const auto names = Names("tga");
    const bool completed = std::find(names.begin(), names.end(), "af_activity_target_complete") != names.end();
    EXPECT_EQ(completed, c.activates) << c.revenue << " after " << c.secondsAfterRegistration;
    EXPECT_EQ(starter->isInit, c.activates) << c.revenue << " after " << c.secondsAfterRegistration;
    // A successful case leaves the activation flag in the preferences, which outlive Restart();
    // without this the next case would begin as an activated install.
    engine::Preferences::Shared().DeleteKey(AttributionStarter::kActivationKey);
  }
}
