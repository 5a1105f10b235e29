// A rewarded video through the whole game path: the advert manager and its wrappers over the
// game's ad network client (its own thread), the embedded ad network judging the view on
// the server's clock, its signed callback to the embedded game server, and the server check
// that pays for the view once.

#include <gtest/gtest.h>

#include <algorithm>

#include "IntegrationFixture.h"
#include "ads/AdManager.h"
#include "ads/AdOverlay.h"
#include "ads/AdStats.h"
#include "ads/ThreadManager.h"
#include "analytics/DotManager.h"
#include "base/JsonNumber.h"
#include "analytics/IAnalyticsContext.h"
#include "analytics/MemorySink.h"
#include "engine/Button.h"

namespace clienttest {
namespace {

// A player on the registration day whose every rewarded impression is worth the activation.
class RegistrationDay final : public IAnalyticsContext {
 public:
  std::optional<int32_t> LoginDays() override { return 0; }
  int32_t ActivationLevel() override { return 1; }
  int32_t AfMinute() override { return 60; }
  std::optional<int64_t> RegisteredAt() override { return 1'766'455'200; }
  int64_t ServerNowSeconds() override { return 1'766'455'200 + 60; }
};

class RewardedVideoLoop : public IntegrationFixture {
 protected:
  void SetUp() override {
    IntegrationFixture::SetUp();
    StartEmbedded();
    ASSERT_NE(embedded->adNetwork(), nullptr);
    login = LoginAndLoad();
    engine->scene().CreateRoot("Canvas")->rect().sizeDelta = {720, 1280};
    AdStats::Current().Reset();
    UseNetwork();
    AdManager::Instance()->Init();
  }
  void TearDown() override {
    AdManager::SetWrapFactory(nullptr);
    realTime.reset();
    IntegrationFixture::TearDown();
  }
  // The network the game's wrappers use: the embedded server's own, in lockstep with the game.
  virtual void UseNetwork() {}

  // Steps the game while the server's clock moves on by `millisPerStep` each step.
  bool RunUntil(const std::function<bool()>& done, int64_t millisPerStep = 100) {
    return PumpUntil([&] {
      if (done()) return true;
      clock->AdvanceMillis(millisPerStep);
      return false;
    });
  }
  bool VideoReady() {
    return RunUntil([] { return AdManager::Instance()->hasRewardAd(); });
  }
  void TapClose() { engine->scene().FindNode(AdOverlay::kCloseButton)->GetComponent<engine::Button>()->Click(); }
  std::vector<server::AdImpression> Stored() {
    return embedded->gameServer().storage().ListAdImpressions(login.ID);
  }

  wire::CommLoginResponse login;
  std::unique_ptr<EmbeddedAdNetwork> realTime;
};

// The window's network: it answers on its own thread whenever its answers come, and the game
// does not wait for it; the reward's callback reaches the server in its own time.
class RealTimeVideoLoop : public RewardedVideoLoop {
 protected:
  void UseNetwork() override {
    realTime = std::make_unique<EmbeddedAdNetwork>(
        EmbeddedAdNetwork::SettingsFrom(ClientSettings::DefaultPath(), embedded->gameServer().config(), embedded->port()),
        clock, /*lockstep=*/false);
    realTime->Start();
  }
};

TEST_F(RealTimeVideoLoop, AVideoWatchedToItsEndIsRewardedVerifiedAndPaidOnce) {
  ASSERT_TRUE(VideoReady());
  int granted = 0;
  AdManager::Instance()->showRewardAd([&] { ++granted; }, RewardLocation::Guests);
  ASSERT_TRUE(PumpUntil([] { return AdOverlay::Instance()->FullScreenShown(); }));
  ASSERT_TRUE(RunUntil([&] { return granted == 1; }, 500));
  TapClose();
  ASSERT_TRUE(PumpUntil([&] { return Stored().size() == 1; }));
  EXPECT_EQ(Stored()[0].view_id, CommHttpManager::Instance()->uuId);
  std::optional<wire::CheckAdInfo> answer;
  CommHttpManager::Instance()->checkAd([&](bool ok, const std::string&, std::optional<wire::CheckAdInfo> info) {
    answer = ok ? info : wire::CheckAdInfo{};
  }, 1);
  ASSERT_TRUE(PumpUntil([&] { return answer.has_value(); }));
  EXPECT_TRUE(answer->isValid);
  EXPECT_NE(Stored()[0].used_at, 0);
  // The lockstep network started with the server served nothing.
  EXPECT_EQ(embedded->adNetwork()->service().Stats()["impressions"], 0);
}

TEST_F(RewardedVideoLoop, AVideoWatchedToItsEndIsRewardedVerifiedAndPaidOnce) {
  ASSERT_TRUE(VideoReady());
  int granted = 0;
  AdManager::Instance()->showRewardAd([&] { ++granted; }, RewardLocation::Guests);
  ASSERT_TRUE(PumpUntil([] { return AdOverlay::Instance()->FullScreenShown(); }));
  EXPECT_EQ(AdOverlay::Instance()->SecondsLeft(), 15);
  EXPECT_EQ(granted, 0);

  // The countdown runs on the network's clock; at its end the network grants the reward.
  ASSERT_TRUE(RunUntil([&] { return granted == 1; }, 500));
  EXPECT_TRUE(AdOverlay::Instance()->RewardGranted());
  TapClose();
  ASSERT_TRUE(PumpUntil([] { return !AdOverlay::Instance()->FullScreenShown(); }));

  ASSERT_TRUE(PumpUntil([&] { return Stored().size() == 1; }));
  EXPECT_EQ(Stored()[0].location, "Guests");
  EXPECT_EQ(Stored()[0].view_id, CommHttpManager::Instance()->uuId);

  std::optional<wire::CheckAdInfo> answer;
  CommHttpManager::Instance()->checkAd([&](bool ok, const std::string&, std::optional<wire::CheckAdInfo> info) {
    answer = ok ? info : wire::CheckAdInfo{};
  }, 1);
  ASSERT_TRUE(PumpUntil([&] { return answer.has_value(); }));
  EXPECT_TRUE(answer->isValid);
  EXPECT_EQ(answer->money.ToString(), "0.01");
  EXPECT_NE(Stored()[0].used_at, 0);
  EXPECT_EQ(AdStats::Current().rewardedWatched, 1);
}

// The analytics hear of the impression from the wrappers: its start prices it for the eCPM
// thresholds and the activation, its reward sends the impression-revenue event with the
// network's record.
TEST_F(RewardedVideoLoop, TheImpressionReachesTheThresholdsTheActivationAndTheRevenueEvent) {
  DotManager::Instance()->SetContext(std::make_shared<RegistrationDay>());
  ASSERT_TRUE(VideoReady());
  int granted = 0;
  AdManager::Instance()->showRewardAd([&] { ++granted; }, RewardLocation::Guests);
  ASSERT_TRUE(PumpUntil([] { return AdOverlay::Instance()->FullScreenShown(); }));
  ASSERT_TRUE(PumpUntil([&] {
    for (const auto& line : analytics->Calls("tga", "track"))
      if (line.value("name", "") == "af_activity_target_complete") return true;
    return false;
  }));
  EXPECT_EQ(granted, 0);  // priced when it starts, before any reward
  ASSERT_TRUE(RunUntil([&] { return granted == 1; }, 500));
  TapClose();
  ASSERT_TRUE(PumpUntil([&] { return Stored().size() == 1; }));
  const server::AdImpression stored = Stored()[0];

  std::vector<std::string> names;
  std::optional<DotManager::Properties> ilrd;
  for (const auto& line : analytics->Calls("tga", "track")) {
    names.push_back(line.value("name", ""));
    if (names.back() == DotManager::IlrdEventName()) ilrd = line["properties"];
  }
  ASSERT_TRUE(ilrd.has_value());
  EXPECT_EQ((*ilrd)["id"], stored.imp_id);
  EXPECT_EQ((*ilrd)["location"], "Guests");
  EXPECT_EQ((*ilrd)["adunit_format"], "RewardedVideo");
  const double revenue = static_cast<double>(stored.revenue_micros) / 1e6;
  const auto revenueText = base::JsonNumberText((*ilrd)["publisher_revenue"]);
  ASSERT_TRUE(revenueText.has_value());
  EXPECT_NEAR(std::stod(std::string(*revenueText)), revenue, 1e-6);
  // The thresholds the impression's eCPM passes, and only those.
  for (int32_t threshold : DotManager::kEcpmThresholds) {
    const bool sent = std::find(names.begin(), names.end(), DotManager::ThresholdEventName(threshold)) != names.end();
    EXPECT_EQ(sent, revenue * 1000 > threshold) << threshold;
  }
}

TEST_F(RewardedVideoLoop, AVideoClosedBeforeItsEndGrantsNothingAnywhere) {
  ASSERT_TRUE(VideoReady());
  int granted = 0;
  AdManager::Instance()->showRewardAd([&] { ++granted; }, RewardLocation::Clean_Shop);
  ASSERT_TRUE(PumpUntil([] { return AdOverlay::Instance()->FullScreenShown(); }));
  clock->AdvanceMillis(10000);
  engine->Step();
  EXPECT_EQ(AdOverlay::Instance()->SecondsLeft(), 5);
  TapClose();
  ASSERT_TRUE(PumpUntil([] { return !AdOverlay::Instance()->FullScreenShown(); }));
  for (int i = 0; i < 60; ++i) {  // a minute past the video's end
    clock->AdvanceMillis(1000);
    engine->Step();
  }
  EXPECT_EQ(granted, 0);
  EXPECT_TRUE(Stored().empty());
  EXPECT_EQ(AdStats::Current().rewardedClosedEarly, 1);
}

}  // namespace
}  // namespace clienttest
