/*
 * Drives the advert manager through fake wrappers and checks when a caller's callback runs: at
 * once, in a later frame or not at all. Where a wrapper is needed, cacheAd() or the start-up hook
 * comes first, because that is what makes the factory create it. A test then sets its ready flag,
 * requests an advert and raises the wrapper's slots by hand. A raised slot only queues the
 * callback; engine->Step() runs it, so counts are read before and after the step.
 */
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "engine/Random.h"
#include "screens/MainAdsBinding.h"
#include "screens/MainPanelHooks.h"
#include "screens/PanelLoading.h"

namespace adstest {
namespace {

TEST_F(AdsTest, WithTheSwitchOffARewardedRequestIsGrantedAtOnceAndCountsOneView) {
  Ads()->isShowAd = false;
  const int32_t viewsBefore = DataManager::Instance()->RvCount();
  int granted = 0;
  // The reward runs inside this call, so the checks need no engine step. cacheAd() was not called
  // either, which is why the factory must still be empty.
  Ads()->showRewardAd([&] { ++granted; }, RewardLocation::Guests);
  EXPECT_EQ(granted, 1);
  EXPECT_EQ(DataManager::Instance()->RvCount(), viewsBefore + 1);
  EXPECT_TRUE(factory->made.empty()) << "no wrapper is needed to grant";
}

TEST_F(AdsTest, TheSwitchComesFromTheSettings) {
  UseSettings([](nlohmann::json& json) { json["ads"]["show_ads"] = false; });
  AdSettings::Reload();
  EXPECT_FALSE(Ads()->IsShowAd());
}

TEST_F(AdsTest, TwoTapsWithoutAReadyVideoGiveTwoTipsAndNoRewardThenOneTapShows) {
  Ads()->cacheAd();
  ASSERT_NE(Reward(), nullptr);
  int granted = 0;
  Ads()->showRewardAd([&] { ++granted; }, RewardLocation::Clean_Shop);
  Ads()->showRewardAd([&] { ++granted; }, RewardLocation::Clean_Shop);
  EXPECT_EQ(TipsShown(AdManager::kNoVideoTip), 2);
  EXPECT_EQ(granted, 0);
  EXPECT_GE(Reward()->loads, 3) << "the pre-load and one load per tap";
  EXPECT_TRUE(Reward()->shows.empty());

  // Only readiness changes here: the third tap shows the video and adds no tip, so the tip count
  // stays at 2.
  Reward()->ready = true;
  Ads()->showRewardAd([&] { ++granted; }, RewardLocation::Clean_Shop);
  EXPECT_EQ(Reward()->shows, (std::vector<RewardLocation>{RewardLocation::Clean_Shop}));
  EXPECT_EQ(TipsShown(AdManager::kNoVideoTip), 2);
  EXPECT_EQ(granted, 0) << "nothing before the video reports its reward";
}

TEST_F(AdsTest, ARewardFromTheNetworkThreadRunsOnTheMainThreadInTheNextFrame) {
  Ads()->cacheAd();
  Reward()->ready = true;
  // A default thread id equals no running thread, so the last check passes only if the callback
  // really ran on this thread.
  std::thread::id ranOn;
  int granted = 0;
  Ads()->showRewardAd(
      [&] {
        ++granted;
        ranOn = std::this_thread::get_id();
      },
      RewardLocation::Guests);
  const int loadsBefore = Reward()->loads;
  // The helper joins its thread before returning, so the hand-over is complete and the checks
  // below do not race with it.
  Reward()->RaiseOnOtherThread(Reward()->onAdLoadReward);
  EXPECT_EQ(granted, 0) << "handed over, not run on the network's thread";
  EXPECT_EQ(ThreadManager::Pending(), 1u);
  EXPECT_EQ(Reward()->loads, loadsBefore + 1) << "the next video loads after a reward";
  EXPECT_EQ(Reward()->onAdLoadReward.size(), 2u) << "the reward slot is kept, the others are cleared";
  engine->Step();
  EXPECT_EQ(granted, 1);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(AdsTest, QueuedCallbacksDrainOnePerFrameInArrivalOrder) {
  // The manager is first touched on the main thread, before another thread queues work with it.
  ThreadManager::Instance();
  std::vector<int> order;
  std::thread([&] {
    for (int i = 0; i < 3; ++i) ThreadManager::runOnMainThread([&order, i] { order.push_back(i); });
  }).join();
  engine->Step();
  EXPECT_EQ(order, (std::vector<int>{0}));
  engine->Step();
  engine->Step();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

TEST_F(AdsTest, AVideoClosedEarlyGrantsNothingAndALaterRewardOfItGrantsOnce) {
  Ads()->cacheAd();
  Reward()->ready = true;
  int granted = 0;
  Ads()->showRewardAd([&] { ++granted; }, RewardLocation::Automatic);
  // Closing must leave the reward callback in place: the reward raised afterwards for the same
  // video still grants, and grants once.
  Reward()->onAdLoadClose.Invoke(Reward()->placement);
  engine->Step();
  EXPECT_EQ(granted, 0);
  Reward()->onAdLoadReward.Invoke(Reward()->placement);
  engine->Step();
  EXPECT_EQ(granted, 1);
}

TEST_F(AdsTest, TheInterstitialChanceDrawsZeroToNinetyNineAgainstThePercentage) {
  struct Case {
    int32_t percentage;
    int expectedOf1000;  // -1: compare with the draws themselves
  };
  // A draw r passes when r <= percentage, with r from 0 to 99. So 5 lets six values through (0 to
  // 5), 99 and 150 pass all 1000 draws, and -1 passes none.
  for (const Case c : {Case{0, -1}, Case{5, -1}, Case{99, 1000}, Case{150, 1000}, Case{-1, 0}}) {
    engine::Random::Game().Seed(77);
    int passed = 0;
    for (int i = 0; i < 1000; ++i) passed += AdManager::InterstitialChance(c.percentage);
    // Seeding again replays the same draws, so the count computed here can be compared exactly
    // with what InterstitialChance() let through.
    engine::Random::Game().Seed(77);
    int expected = 0;
    for (int i = 0; i < 1000; ++i) expected += engine::Random::Game().Range(0, 100) <= c.percentage;
    if (c.expectedOf1000 >= 0) expected = c.expectedOf1000;
    EXPECT_EQ(passed, expected) << "percentage " << c.percentage;
    if (c.percentage == 0) {
      EXPECT_GT(passed, 0) << "r = 0 passes a percentage of 0";
    }
  }
}

TEST_F(AdsTest, PictureInterstitialsAreShownOnlyDuringTheNoviceGuide) {
  Ads()->cacheAd();
  FakeWrap* pic = factory->Of(AdKind::InterstitialPic);
  ASSERT_NE(pic, nullptr);
  pic->ready = true;
  int closed = 0;
  Ads()->showInterPicAd([&] { ++closed; }, RewardLocation::Shop_Management);
  EXPECT_TRUE(pic->shows.empty()) << "outside the guide nothing is shown";
  // The refused request must not have left its action on the slot, so raising the close by hand
  // runs nothing.
  pic->onAdLoadClose.Invoke(pic->placement);
  engine->Step();
  EXPECT_EQ(closed, 0) << "and the screen's action does not run";

  // The flag reads the other way round: the fixture sets it to true for a finished guide, so false
  // puts the player inside the guide.
  UserNetData::Instance()->userNetInfo().IsGuide = false;
  Ads()->showInterPicAd([&] { ++closed; }, RewardLocation::Shop_Management);
  EXPECT_EQ(pic->shows, (std::vector<RewardLocation>{RewardLocation::Shop_Management}));
  pic->RaiseOnOtherThread(pic->onAdLoadClose);
  engine->Step();
  EXPECT_EQ(closed, 1);
}

// The guide is over here too, but no picture is ready. In that case the action runs inside the
// call, whereas a ready picture outside the guide neither shows nor runs it.
TEST_F(AdsTest, APictureInterstitialRequestWithNoneReadyRunsTheActionAtOnce) {
  Ads()->cacheAd();
  int closed = 0;
  Ads()->showInterPicAd([&] { ++closed; }, RewardLocation::Root_Show);
  EXPECT_EQ(closed, 1);
}

TEST_F(AdsTest, StartUpInitialisesTheAdvertManagerAndThePanelUsesIt) {
  PanelLoading::SetHooks(nullptr);
  PanelLoading::Hooks().AdManagerInit();
  EXPECT_TRUE(AdManager::HasInstance());
  EXPECT_EQ(factory->custom.size(), 1u);
  EXPECT_EQ(factory->custom.at(0).first, "channel");
  for (AdKind kind : {AdKind::Interstitial, AdKind::InterstitialPic, AdKind::Reward, AdKind::Native}) {
    ASSERT_NE(factory->Of(kind), nullptr) << AdKindName(kind);
    // One load per kind: start-up both creates the wrappers and pre-loads each of them once.
    EXPECT_EQ(factory->Of(kind)->loads, 1) << AdKindName(kind);
  }
  EXPECT_EQ(factory->Of(AdKind::Reward)->placement, AdSettings::Current().units.AD_ID_REWARD);
  EXPECT_NE(dynamic_cast<MainAdsBinding*>(&MainPanelHooks::Instance()->Ads()), nullptr);

  int restarted = 0;
  EXPECT_TRUE(MainPanelHooks::Instance()->Ads().ShowInterPicAd("Root_Show", [&] { ++restarted; }));
  EXPECT_EQ(restarted, 1) << "no interstitial ready: the idle timer restarts at once";
}

}  // namespace
}  // namespace adstest
