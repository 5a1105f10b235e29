// Headless players and the rewarded videos the game shows them, against the embedded ad
// network on the game's clock: the casual player closes a video at once and nothing is
// granted or verified; the active one watches to the end and every view it finishes is one
// the game server verified. The test asks for one video itself once it is ready (the casual
// player never asks for one).

#include <gtest/gtest.h>

#include <filesystem>

#include <fmt/format.h>

#include "HeadlessDays.h"
#include "ads/AdManager.h"
#include "ads/AdOverlay.h"
#include "engine/AudioBackend.h"
#include "engine/RecordingAudioBackend.h"
#include "framework/PanelMgr.h"
#include "support/ScratchFolder.h"

namespace {

struct WatcherCase {
  HeadlessBot::Kind kind;
  bool closesEarly;
};

class AdWatcherTest : public ::testing::TestWithParam<WatcherCase> {
 protected:
  void SetUp() override {
    engine::AudioBackend::Install(std::make_unique<engine::RecordingAudioBackend>(100));
    folder = snacktest::ScratchFolder("snack-adwatcher");
    std::filesystem::remove_all(folder);
  }
  void TearDown() override {
    engine::AudioBackend::Install(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  std::filesystem::path folder;
};

TEST_P(AdWatcherTest, ThePlayerClosesOrWatchesTheVideoAsItsKindDoes) {
  const WatcherCase& c = GetParam();
  GameOptions game;
  game.dataDir = folder;
  game.seed = 4;
  HeadlessOptions session;
  session.minutes = 1.5;
  session.bot = c.kind;
  int asked = 0, granted = 0;
  session.afterStep = [&](engine::Engine&) {
    PanelBase* shown = PanelMgr::Instance()->current();
    if (asked > 0 || !shown || shown->type() != PanelName::PanelMain) return;
    if (!AdManager::Instance()->hasRewardAd() || AdOverlay::Instance()->FullScreenShown()) return;
    ++asked;
    AdManager::Instance()->showRewardAd([&granted] { ++granted; }, RewardLocation::Guests);
  };
  HeadlessCalendar calendar;
  calendar.start = base::DateTime(2027, 2, 1, 10, 0, 0);
  const auto days = RunHeadlessDays(game, session, calendar);
  ASSERT_EQ(days.size(), 1u);
  const HeadlessSummary& s = days[0].summary;
  ASSERT_TRUE(s.reachedMainPanel);
  ASSERT_EQ(asked, 1);
  const AdFacts& ads = s.ads;
  EXPECT_GE(ads.rewardedRequested, 1);
  if (c.closesEarly) {
    EXPECT_EQ(granted, 0);
    EXPECT_EQ(ads.rewardedClosedEarly, 1);
    EXPECT_EQ(ads.rewardedWatched, 0);
    EXPECT_EQ(ads.serverImpressions, 0);
  } else {
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(ads.rewardedClosedEarly, 0);
    EXPECT_GE(ads.rewardedWatched, 1);
    EXPECT_EQ(ads.serverImpressions, ads.rewardedWatched);
  }
  const std::string summary = FormatSummary(s);
  EXPECT_NE(summary.find(fmt::format("rewarded videos closed early: {}\n", ads.rewardedClosedEarly)), std::string::npos)
      << summary;
  EXPECT_NE(summary.find(fmt::format("rewards verified by the server: {}\n", ads.serverImpressions)), std::string::npos)
      << summary;
}

INSTANTIATE_TEST_SUITE_P(Kinds, AdWatcherTest,
                         ::testing::Values(WatcherCase{HeadlessBot::Kind::Casual, true},
                                           WatcherCase{HeadlessBot::Kind::Active, false}),
                         [](const auto& kinds) { return std::string(HeadlessBot::KindName(kinds.param.kind)); });

}  // namespace
