// The main panel's timers on the virtual clock: automatic service, revenue double, the
// promotion countdown and its pause of the automatic service, the solicit refill and the
// idle adverts.

#include "MainPanelFixture.h"
#include "street/StreetHooks.h"

namespace mainpaneltest {
namespace {

// Runs the panel's countdowns on the virtual clock and compares its fields with the seconds and
// uses saved in ProfileManager and with the counters of the fake street and adverts. Saved values
// and settings are put in place before Open, because the panel picks them up as it opens; messages
// and clicks come after. Many runs end on a half second, so that a check falls between two ticks
// and not on one.
TEST_F(MainPanelTest, TwoAutomaticServicePurchasesRunTwentyMinutes) {
  PanelMain* panel = Open();
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(Shown(panel->m_AsCountdownTf));
  Send("MSG_START_AUTO_SERIVCE");
  // A second purchase adds to the running one and does not restart it: 600 + 600 = 1200 s, and the
  // sum is saved at once.
  Send("MSG_START_AUTO_SERIVCE");
  EXPECT_EQ(panel->m_AsTime, 1200);
  EXPECT_EQ(ProfileManager::Instance()->AutomaticServiceTime(), 1200);
  EXPECT_TRUE(Shown(panel->m_AsCountdownTf));
  EXPECT_EQ(panel->m_AsCountdownTimer->m_CountdownText->text, "00:20:00");
  EXPECT_FALSE(panel->m_AdDispoable) << "automatic service ends the idle-advert wait";

  // 600 ticks fit into 600.5 s: 1200 - 600 leaves 600 s, shown as 00:10:00, with one serve for
  // each tick.
  engine->RunFor(600.5);
  EXPECT_EQ(panel->m_AsCountdownTimer->m_CountdownText->text, "00:10:00");
  EXPECT_EQ(street->serves, 600);
  engine->RunFor(600);
  EXPECT_EQ(panel->m_AsTime, 0);
  EXPECT_FALSE(Shown(panel->m_AsCountdownTf));
  EXPECT_EQ(ProfileManager::Instance()->AutomaticServiceTime(), 0);
  EXPECT_TRUE(panel->m_AdDispoable) << "the idle-advert timer starts again";
  // Five more seconds would bring the count to 1205 if the countdown were still alive.
  engine->RunFor(5);
  EXPECT_EQ(street->serves, 1200) << "the countdown has stopped";
}

TEST_F(MainPanelTest, APromotionPausesTheAutomaticServiceAndItResumesWhenThePromotionEnds) {
  // With saved seconds, the panel starts the automatic service by itself as it opens, with no
  // purchase message.
  ProfileManager::Instance()->SetAutomaticServiceTime(300);
  PanelMain* panel = Open();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(Shown(panel->m_AsCountdownTf));

  Send("MSG_PROMOTION", MsgArgs{true});
  EXPECT_TRUE(Pot().isPromotioning);
  EXPECT_FALSE(Shown(panel->m_AsCountdownTf));
  // The seconds left are in the profile while the promotion runs; the service later goes on from
  // them.
  EXPECT_EQ(ProfileManager::Instance()->AutomaticServiceTime(), 300);
  EXPECT_EQ(street->speed, 2);
  EXPECT_EQ(street->customerCache, 15);
  EXPECT_EQ(TextOf(panel->m_PromotionText), "20s");

  // Ten ticks of the promotion's twenty have passed, so 10 s are left on its text.
  engine->RunFor(10.5);
  EXPECT_EQ(TextOf(panel->m_PromotionText), "10s");
  EXPECT_EQ(panel->m_AsTime, 300) << "paused, not counting";
  engine->RunFor(10);
  EXPECT_FALSE(Pot().isPromotioning);
  EXPECT_EQ(street->speed, 1);
  EXPECT_EQ(street->autoInits, 1);
  // One promotion serve for each of the 20 ticks. They are counted apart from the normal serves,
  // which stay at 0 until the service resumes.
  EXPECT_EQ(street->promotionServes, 20);
  EXPECT_EQ(street->serves, 0);
  // No promotion dialog holds a result to dismiss: the promotion ends with the countdown
  // (counted, nothing paid) and the automatic service resumes from its saved seconds.
  EXPECT_EQ(DataManager::Instance()->PromotionCount(), 1);
  EXPECT_TRUE(Shown(panel->m_AsCountdownTf));
  EXPECT_EQ(panel->m_AsTime, 300);
  // One tick of the resumed service falls into this run: 300 goes to 299 and the street serves
  // once.
  engine->RunFor(1.5);
  EXPECT_EQ(panel->m_AsTime, 299);
  EXPECT_EQ(street->serves, 1);
}

TEST_F(MainPanelTest, RevenueDoubleSetsAndClearsTheFlag) {
  PanelMain* panel = Open();
  ASSERT_NE(panel, nullptr);
  Send("MSG_START_RD");
  EXPECT_TRUE(ProfileManager::Instance()->IsRewardDouble());
  EXPECT_EQ(ProfileManager::Instance()->RevenueDoubleTime(), 600);
  EXPECT_TRUE(Shown(panel->m_RdCountdownTf));
  engine->RunFor(300.5);
  // The street saves the boosts through its panel slot when the app pauses.
  StreetHooks::Instance()->Panel().SaveBoostTimes();
  // 600 s less the 300 ticks that fit into 300.5 s.
  EXPECT_EQ(ProfileManager::Instance()->RevenueDoubleTime(), 300);
  engine->RunFor(300);
  EXPECT_FALSE(ProfileManager::Instance()->IsRewardDouble());
  EXPECT_EQ(ProfileManager::Instance()->RevenueDoubleTime(), 0);
  EXPECT_FALSE(Shown(panel->m_RdCountdownTf));
}

TEST_F(MainPanelTest, AFlagLeftWithoutTimeIsClearedWhenThePanelOpens) {
  // The flag and its seconds are stored apart, so a profile can hold a flag with no time left. No
  // countdown would then run out and clear it, so opening has to.
  ProfileManager::Instance()->SetRevenueDoubleTime(0);
  ProfileManager::Instance()->SetIsRewardDouble(true);
  ASSERT_NE(Open(), nullptr);
  EXPECT_FALSE(ProfileManager::Instance()->IsRewardDouble());
}

TEST_F(MainPanelTest, SolicitUsesRefillOneEvery181Ticks) {
  // One use short of the full 15, so a single refill fills it up and the end of the refill can be
  // seen too.
  ProfileManager::Instance()->SetSolicitCustomerNum(14);
  PanelMain* panel = Open();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(TextOf(panel->m_SolicitCustomerCount), "14/15");
  engine->RunFor(180.5);
  EXPECT_EQ(panel->m_SolicitCustomerNum, 14);
  // The slider is one behind the ticks: after 180 ticks it stands at 179, so the use is added on
  // tick 181 and not on tick 180.
  EXPECT_FLOAT_EQ(panel->m_SolicitCustomerSlider->value(), 179);
  engine->RunFor(1);
  EXPECT_EQ(panel->m_SolicitCustomerNum, 15) << "the 181st tick finds 180 s and adds the use";
  EXPECT_EQ(ProfileManager::Instance()->SolicitCustomerNum(), 15);
  EXPECT_EQ(TextOf(panel->m_SolicitCustomerCount), "15/15");
  // The tick that adds the last use leaves the timer running; the next tick finds the uses full
  // and ends it.
  EXPECT_TRUE(panel->m_ScDisposable);
  engine->RunFor(1);
  EXPECT_FALSE(panel->m_ScDisposable) << "full: the refill ends";
}

TEST_F(MainPanelTest, FullSolicitUsesRunNoRefill) {
  ProfileManager::Instance()->SetSolicitCustomerNum(15);
  PanelMain* panel = Open();
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->m_ScDisposable);
}

TEST_F(MainPanelTest, SolicitTapSpendsAUseOrOpensTheDialogWithNone) {
  struct Case {
    int32_t uses;
    int32_t usesAfter;
    int32_t cacheAfter;
    const char* event;
  };
  // With 2 uses, a tap leaves 1 and sends one customer. With 0, nothing may drop below zero and no
  // customer comes; the event tells the two apart.
  const Case cases[] = {{2, 1, 1, "getGuest_haveTime"}, {0, 0, 0, "getGuest_noTime"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uses);
    StopWorld();
    StartWorld();
    engine->scene().CreateRoot("Canvas")->rect().sizeDelta = {720, 1280};
    *street = FakeStreet{};
    // StopWorld resets the singletons and drops the engine, so the street, the canvas and the
    // guide flag are set again as in SetUp.
    MainPanelHooks::Instance()->SetStreet(street);
    UserNetData::Instance()->userNetInfo().IsGuide = true;
    ProfileManager::Instance()->SetSolicitCustomerNum(c.uses);
    PanelMain* panel = Open();
    ASSERT_NE(panel, nullptr);
    panel->OnClick(PanelMain::Btn_Lk.Get());
    EXPECT_EQ(panel->m_SolicitCustomerNum, c.usesAfter);
    EXPECT_EQ(ProfileManager::Instance()->SolicitCustomerNum(), c.usesAfter);
    EXPECT_EQ(street->customerCache, c.cacheAfter);
    EXPECT_EQ(EventCount(c.event), 1);
  }
}

TEST_F(MainPanelTest, TheSolicitHintFollowsTheCustomersOnScreenWithOneTimer) {
  DataManager::Instance()->SaveConfig(R"({"guide_min_manNum":3})");
  UserNetData::Instance()->userCache0().TodayCollectCount = 2;
  // Full uses keep the refill timer out of the way, so the timer counts below change only with the
  // hint.
  ProfileManager::Instance()->SetSolicitCustomerNum(15);
  PanelMain* panel = Open();
  ASSERT_NE(panel, nullptr);
  // Taken after opening, so it already includes the hint's own timer; the last check of the test
  // expects one fewer.
  const size_t timers = engine->timers().ActiveCount();
  // Each customer who leaves asks for the hint again.
  for (int leaving = 0; leaving < 3; ++leaving) panel->GuideSolicitCustomer();
  EXPECT_EQ(engine->timers().ActiveCount(), timers) << "the hint keeps one timer";

  street->onScreen = 3;
  // The hint looks at the street every 30 s. At 30 s it finds 3 customers, the configured minimum,
  // and shows; at 60 s it finds 4 and hides.
  engine->RunFor(30.5);
  EXPECT_TRUE(Shown(panel->m_ScHandObj));
  street->onScreen = 4;
  engine->RunFor(30);
  EXPECT_FALSE(Shown(panel->m_ScHandObj));
  street->onScreen = 0;
  panel->HideHandGuide();
  // Long enough for two more looks at an empty street, which would bring the hand back if the
  // timer still ran.
  engine->RunFor(60);
  EXPECT_FALSE(Shown(panel->m_ScHandObj));
  EXPECT_EQ(engine->timers().ActiveCount(), timers - 1);
}

TEST_F(MainPanelTest, IdleAdvertsFollowTheChanceAndRestartAfterAShownAdvert) {
  DataManager::Instance()->SaveConfig(R"({"guaji_inter":99})");
  PanelMain* panel = Open();
  ASSERT_NE(panel, nullptr);
  Send("MSG_AD");
  // The wait is 20 s: no advert after 19.5 s, one after 20.5 s.
  engine->RunFor(19.5);
  EXPECT_TRUE(ads->placements.empty());
  engine->RunFor(1);
  ASSERT_EQ(ads->placements, (std::vector<std::string>{"Root_Show"}));
  engine->RunFor(60);
  EXPECT_EQ(ads->placements.size(), 1u) << "stopped while the advert shows";
  // Plays the player closing the advert. The wait starts again from here, so the second advert is
  // due 20 s later.
  ads->closers.front()();
  engine->RunFor(20.5);
  EXPECT_EQ(ads->placements.size(), 2u);
}

TEST_F(MainPanelTest, ClosingThePanelEndsItsTimersAndRegistrations) {
  // Below the full 15, so the refill runs too and all three handles taken below belong to live
  // timers.
  ProfileManager::Instance()->SetSolicitCustomerNum(3);
  PanelMain* panel = Open();
  ASSERT_NE(panel, nullptr);
  Send("MSG_START_AUTO_SERIVCE");
  Send("MSG_START_RD");
  Send("MSG_AD");
  // Copies of the handles, because the panel's members may not be read once its node is destroyed.
  const engine::Disposable as = panel->m_AsDispoable, rd = panel->m_RdDispoable, sc = panel->m_ScDisposable;
  EXPECT_EQ(MsgDispatcher::HandlerCount("UPDATECUSTOMER"), 2u);
  engine->scene().Destroy(panel->node());
  engine->Step();
  EXPECT_TRUE(as.IsDisposed());
  EXPECT_TRUE(rd.IsDisposed());
  EXPECT_TRUE(sc.IsDisposed());
  EXPECT_EQ(MsgDispatcher::HandlerCount("UPDATECUSTOMER"), 0u);
  EXPECT_EQ(PanelMain::Instacne.Get(), nullptr);
  Send("MSG_START_AUTO_SERIVCE");  // nobody listens any more
  // A countdown still alive would serve on its ticks within these two seconds.
  engine->RunFor(2);
  EXPECT_EQ(street->serves, 0);
}

}  // namespace
}  // namespace mainpaneltest
