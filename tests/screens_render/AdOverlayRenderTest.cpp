// A rewarded video drawn off-screen over the main panel as the game shows it: the embedded ad
// network fills the game's pre-load, the player asks for the video, and the overlay covers
// the screen with the advert, its countdown and a close button. The network judges the view
// on its own clock, here a manual one the test moves on; the frames are kept as screenshots.

#include <ctime>

#include "ScreensRenderFixture.h"
#include "ads/AdManager.h"
#include "ads/AdOverlay.h"

namespace screensrender {
namespace {

float Brightness(render::Rgba c) { return (c.r + c.g + c.b) / 3.0f; }

class AdOverlayRenderTest : public ScreensRenderTest {
 protected:
  void SetUp() override {
    ScreensRenderTest::SetUp();
    // The same embedded server and ad network, on a clock of the test's.
    clock = std::make_shared<server::ManualClock>(static_cast<std::int64_t>(std::time(nullptr)));
    server.reset();
    auto options = EmbeddedServer::FromSettings(Config::Instance()->settings(), folder);
    options.clock = clock;
    server = std::make_unique<EmbeddedServer>(options);
    server->Start();
    ASSERT_NE(server->adNetwork(), nullptr);
  }
  void TearDown() override {
    AdManager::SetWrapFactory(nullptr);
    ScreensRenderTest::TearDown();
  }

  void ToMainPanel() {
    ASSERT_TRUE(EnterMainPanel());
    Play(2);
  }
  // Steps the game while the network's clock moves on with it.
  bool PlayUntil(const std::function<bool()>& done) {
    return Until([&] {
      if (done()) return true;
      clock->AdvanceMillis(100);
      return false;
    });
  }
  void Advance(int64_t millis) {
    clock->AdvanceMillis(millis);
    Play(0.2);
  }

  std::shared_ptr<server::ManualClock> clock;
};

TEST_F(AdOverlayRenderTest, ARewardedVideoCoversTheScreenWithItsCountdownAndCloseButton) {
  ToMainPanel();
  const Frame panel = Draw();
  ASSERT_TRUE(PlayUntil([] { return AdManager::Instance()->hasRewardAd(); }));
  int granted = 0;
  AdManager::Instance()->showRewardAd([&] { ++granted; }, RewardLocation::Guests);
  ASSERT_TRUE(Until([] { return AdOverlay::Instance()->FullScreenShown(); }));
  Play(0.2);
  EXPECT_EQ(AdOverlay::Instance()->SecondsLeft(), 15);

  const Frame shown = Draw("ad_rewarded_video_15s");
  // The cover (94 % of a near-black) darkens the whole panel, corners included.
  for (auto [x, y] : {std::pair{10, 10}, {kWidth - 10, 10}, {10, kHeight - 10}, {kWidth - 10, kHeight - 10}})
    EXPECT_LT(Brightness(At(shown, x, y)), 0.1f * Brightness(At(panel, x, y)) + 20) << x << "," << y;
  engine::Node* countdown = engine->scene().FindNode("AdCountdown");
  ASSERT_NE(countdown, nullptr);
  EXPECT_EQ(countdown->GetComponent<engine::Text>()->text, "15秒后获得奖励");
  EXPECT_GT(TextDrawnInItsBox(countdown), 50);
  engine::Node* close = engine->scene().FindNode(AdOverlay::kCloseButton);
  ASSERT_NE(close, nullptr);
  EXPECT_TRUE(AdOverlay::Instance()->CloseShown());
  EXPECT_GT(TextDrawnInItsBox(close->Find("AdCloseText")), 10);
  EXPECT_GT(TextDrawnInItsBox(engine->scene().FindNode("AdTitle")), 10);

  // The countdown follows the network's clock; the video's end is rewarded by the network.
  Advance(6000);
  EXPECT_EQ(countdown->GetComponent<engine::Text>()->text, "9秒后获得奖励");
  const Frame later = Draw("ad_rewarded_video_9s");
  const auto box = BoxOf(countdown);
  ASSERT_TRUE(box.has_value());
  int changed = 0;
  for (int y = box->y0; y < box->y1; ++y)
    for (int x = box->x0; x < box->x1; ++x) changed += !(At(shown, x, y) == At(later, x, y));
  EXPECT_GT(changed, 10);
  EXPECT_EQ(granted, 0);
  ASSERT_TRUE(PlayUntil([&] { return granted == 1; }));
  EXPECT_EQ(countdown->GetComponent<engine::Text>()->text, "已获得奖励");
  Draw("ad_rewarded_video_rewarded");

  // Closed, the panel is back as it was around the cover's corners.
  Click(AdOverlay::kCloseButton);
  ASSERT_TRUE(Until([] { return !AdOverlay::Instance()->FullScreenShown(); }));
  Play(0.2);
  EXPECT_FALSE(engine->scene().FindNode("AdFullScreen")->activeSelf());
}

}  // namespace
}  // namespace screensrender
