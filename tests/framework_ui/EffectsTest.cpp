/*
 * Runs the camera, scaling and timer helpers against real engine steps and checks the state they
 * leave behind. Time moves only when a test advances the engine, so pulses and ticks can be
 * checked at known moments.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Camera.h"
#include "engine/EngineFixture.h"
#include "engine/Screen.h"
#include "framework/BreathingZoom.h"
#include "framework/CameraAdaptation.h"
#include "framework/RxUniUtils.h"

namespace {

class EffectsTest : public enginetest::EngineTest {
 protected:
  void TearDown() override {
    // The screen size is static and outlives the engine, so it is put back for the tests that
    // follow.
    engine::Screen::SetSize(engine::Screen::kReferenceWidth, engine::Screen::kReferenceHeight);
    EngineTest::TearDown();
  }
};

TEST_F(EffectsTest, CameraFitsTheScreenShape) {
  struct Case {
    int width, height;
    float size;
  };
  // The shape matters, not the pixel count: 720x1280 and 1080x1920 are both 9:16 and get 6.80. The
  // wider 1000x1500 and the taller 1080x2340 both need a larger view.
  for (const auto& c : {Case{720, 1280, 6.80f}, Case{1080, 1920, 6.80f}, Case{1000, 1500, 8.1f}, Case{1080, 2340, 8.28f}}) {
    engine::Screen::SetSize(c.width, c.height);
    auto* cameraNode = engine->scene().CreateRoot("Main Camera");
    auto* camera = cameraNode->AddComponent<engine::Camera>();
    cameraNode->AddComponent<CameraAdaptation>();
    engine->RunSteps(1);
    EXPECT_NEAR(camera->orthographicSize, c.size, 0.01f) << c.width << "x" << c.height;
  }
}

TEST_F(EffectsTest, BreathingZoomPulsesFlatAndStopsWhenDisabled) {
  auto* item = engine->scene().CreateRoot("Item");
  auto* zoom = item->AddComponent<BreathingZoom>();
  // Both start outside the range of the pulse, so the first sample replaces them.
  float largest = 0, smallest = 2;
  // One period of sin(10 t) is about 0.63 s.
  for (int i = 0; i < 38; ++i) {
    engine->RunSteps(1);
    const auto s = item->localScale();
    EXPECT_EQ(s.x, s.y);
    EXPECT_EQ(s.z, 0);
    largest = std::max(largest, s.x);
    smallest = std::min(smallest, s.x);
  }
  EXPECT_GT(largest, 1.03f);
  EXPECT_LT(largest, 1.04f);
  EXPECT_GT(smallest, 0.999f);  // the pulse stays above 1 but for the rounding of its steps
  EXPECT_LT(item->localScale().x, 1.003f);  // back near 1 after a period

  zoom->SetEnabled(false);
  const auto held = item->localScale();
  // In 0.2 s a running pulse would advance by 2 radians, enough to change the scale visibly.
  engine->RunFor(0.2);
  EXPECT_EQ(item->localScale(), held);
}

TEST_F(EffectsTest, DisposeEndsATimerAndAcceptsNothing) {
  int ticks = 0;
  auto timer = engine->timers().Interval(1.0, [&](int64_t) { ++ticks; });
  engine->RunFor(1.0);
  RxUniUtils::Dispose(&timer);
  // Three more seconds would bring the count to 4 if the timer still ran.
  engine->RunFor(3.0);
  EXPECT_EQ(ticks, 1);
  EXPECT_TRUE(timer.IsDisposed());

  engine::Disposable never;
  RxUniUtils::Dispose(never);
  // The cast picks the overload, which a bare nullptr would leave open.
  RxUniUtils::Dispose(static_cast<engine::Disposable*>(nullptr));
  RxUniUtils::Dispose(static_cast<engine::CompositeDisposable*>(nullptr));
  EXPECT_FALSE(never.IsSet());
}

}  // namespace
