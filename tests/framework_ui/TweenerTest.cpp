/*
 * Checks the tween components for position, rotation, scale and alpha by running the engine's
 * clock and sampling the node they drive. Most tests use a linear move along x from 0 to 100 in
 * one second, so x reads directly as percent of the run. They cover the order of legs in each
 * style, delay, replay, early completion and the moments when callbacks fire. Later tests destroy
 * the node during or after a run, and start a tween from template fields alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/CanvasGroup.h"
#include "engine/EngineFixture.h"
#include "engine/TemplateLoader.h"
#include "framework/FrameworkComponents.h"
#include "framework/TweenAlpha.h"
#include "framework/TweenPosition.h"
#include "framework/TweenRotation.h"
#include "framework/TweenScale.h"

using base::Vec3;
using Style = UITweener::Style;

namespace {

// Added to a run's nominal length where a test needs it finished, so that rounding in the step
// times cannot leave it just short of its end.
constexpr double kStep = engine::Engine::kFixedStep;

class TweenerTest : public enginetest::EngineTest {
 protected:
  // A linear position tween along x from 0 to 100 over one second.
  TweenPosition* MakeMover(Style style) {
    // Each call makes a new node and repoints the fixture's node at it, so tests that loop over
    // cases clear the scene first.
    node = engine->scene().CreateRoot("Skin");
    auto* t = node->AddComponent<TweenPosition>();
    t->style = style;
    t->ease = engine::Ease::Linear;
    t->duration = 1;
    t->from = {0, 0, 0};
    t->to = {100, 0, 0};
    t->onFinished = [this] { ++finished; };
    return t;
  }
  // x after running to each of the given times (seconds from now), in order.
  std::vector<float> XAt(std::initializer_list<double> times) {
    std::vector<float> xs;
    double now = 0;
    for (double t : times) {
      // Times count from the call, but RunFor takes a length, so only the difference is run:
      // {0.25, 0.5} runs 0.25 s twice. The times must therefore ascend.
      engine->RunFor(t - now);
      now = t;
      xs.push_back(node->localPosition().x);
    }
    return xs;
  }
  static void ExpectNear(const std::vector<float>& actual, const std::vector<float>& expected) {
    // Stops here on a length mismatch, because the loop indexes both lists by the size of the
    // first.
    ASSERT_EQ(actual.size(), expected.size());
    // At 100 units a second, 0.05 allows only half a millisecond of timing error.
    for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 0.05f) << "sample " << i;
  }

  engine::Node* node = nullptr;
  int finished = 0;
};

TEST_F(TweenerTest, OnceJumpsToTheStartRunsToTheEndAndFinishesOnce) {
  auto* t = MakeMover(Style::Once);
  node->SetLocalPosition({-40, 0, 0});
  t->PlayForward();
  EXPECT_EQ(node->localPosition().x, 0);  // at its start before anything is drawn
  ExpectNear(XAt({0.25, 0.5, 1.0 + kStep, 2.0}), {25, 50, 100, 100});
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(t->IsPlaying());
}

TEST_F(TweenerTest, ReversePlayRunsFromToBackToFrom) {
  auto* t = MakeMover(Style::Once);
  t->PlayReverse();
  // Playing in reverse also jumps at once, this time to the `to` value.
  EXPECT_EQ(node->localPosition().x, 100);
  ExpectNear(XAt({0.25, 1.0 + kStep}), {75, 0});
  EXPECT_EQ(finished, 1);
}

TEST_F(TweenerTest, EachStyleRunsItsLegsInOrder) {
  struct Case {
    Style style;
    bool forward;
    std::vector<float> expected;  // x at 0.25, 0.75, 1.25, 1.75, 2.25 and 3.5 s
    bool ends;
  };
  // One leg lasts one second. Backward PingPong goes from 40 to 0 first, giving 30 and 10, then
  // climbs to 100, giving 25 and 75, and at 3.5 s is halfway up its next climb.
  const std::vector<Case> cases = {
      {Style::Loop, true, {25, 75, 25, 75, 25, 50}, false},
      // Backward, the first leg runs to `from`, and every later one starts again at `from`.
      {Style::Loop, false, {75, 25, 0, 0, 0, 0}, false},
      {Style::ThereAndBack, true, {25, 75, 75, 25, 0, 0}, true},
      // Backward: to -> from, then back to `from`, where it stays.
      {Style::ThereAndBack, false, {75, 25, 0, 0, 0, 0}, true},
      // Starts where the node is (x = 40), without a jump: 40 -> 100 -> 0 -> 100 -> 0.
      {Style::PingPong, true, {55, 85, 75, 25, 25, 50}, false},
      {Style::PingPong, false, {30, 10, 25, 75, 75, 50}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "style " << static_cast<int>(c.style) << (c.forward ? " forward" : " backward"));
    engine->scene().Clear();
    finished = 0;
    auto* t = MakeMover(c.style);
    // Only PingPong keeps this position as its start; the other styles jump to `from` or `to`.
    node->SetLocalPosition({40, 0, 0});
    t->Play(c.forward);
    ExpectNear(XAt({0.25, 0.75, 1.25, 1.75, 2.25, 3.5}), c.expected);
    EXPECT_EQ(t->IsPlaying(), !c.ends);
    EXPECT_EQ(finished, 0);  // only the single run reports its end
  }
}

TEST_F(TweenerTest, DefaultCurveIsQuadraticEaseOut) {
  auto* t = MakeMover(Style::Once);
  // MakeMover forces a linear ease, so the default is taken back from a fresh component. At a
  // quarter of the run it gives 1 - 0.75 * 0.75 = 0.4375, so x is near 43.75 where linear would
  // give 25.
  t->ease = TweenPosition().ease;
  t->PlayForward();
  engine->RunFor(0.25);
  EXPECT_NEAR(node->localPosition().x, 100 * engine::EaseValue(engine::Ease::OutQuad, 0.25f), 0.05f);
  EXPECT_GT(node->localPosition().x, 25);
}

TEST_F(TweenerTest, DelayHoldsTheValueThenReportsAndStarts) {
  auto* t = MakeMover(Style::Once);
  t->delay = 0.5f;
  int delayed = 0;
  t->onDelayFinished = [&] {
    ++delayed;
    EXPECT_EQ(node->localPosition().x, 0);  // already at its start when told
  };
  node->SetLocalPosition({-40, 0, 0});
  t->PlayForward();
  engine->RunFor(0.4);
  // Unlike an undelayed play, the jump to the start waits until the delay is over.
  EXPECT_EQ(node->localPosition().x, -40);
  EXPECT_EQ(delayed, 0);
  ExpectNear(XAt({0.35, 0.6, 1.1 + kStep}), {25, 50, 100});  // 0.75, 1.0 and 1.5 s after the play
  EXPECT_EQ(delayed, 1);
  EXPECT_EQ(finished, 1);
}

TEST_F(TweenerTest, PlayingAgainReplacesTheRunningTween) {
  auto* t = MakeMover(Style::Once);
  t->PlayForward();
  engine->RunFor(0.5);
  t->PlayReverse();
  // The reverse run starts again from 100, not from the 50 reached so far, which would give 25 at
  // the first sample. The replaced run must not report, so finished stays at 1.
  ExpectNear(XAt({0.5, 1.0 + kStep}), {50, 0});
  EXPECT_EQ(finished, 1);
}

TEST_F(TweenerTest, ClockwiseRotationTurnsFrom359To0) {
  for (bool clockwise : {true, false}) {
    SCOPED_TRACE(clockwise ? "clockwise" : "counter-clockwise");
    auto* skin = engine->scene().CreateRoot("Turn");
    auto* t = skin->AddComponent<TweenRotation>();
    t->ease = engine::Ease::Linear;
    t->duration = 1;
    t->from = {0, 0, 0};
    t->to = {0, 0, 359};
    // Clockwise swaps the ends, so the turn goes from 359 down to 0.
    t->isClockwise = clockwise;
    t->PlayForward();
    const float start = clockwise ? 359.0f : 0.0f;
    EXPECT_EQ(skin->localEulerAngles().z, start);
    engine->RunFor(0.25);
    // Angles are blended as plain numbers, not by the shorter way round, which would be a single
    // degree. A quarter of the way is 359 * 0.75 = 269.25 or 359 * 0.25 = 89.75.
    EXPECT_NEAR(skin->localEulerAngles().z, clockwise ? 269.25f : 89.75f, 0.05f);
    engine->RunFor(1);
    EXPECT_EQ(skin->localEulerAngles().z, 359.0f - start);
  }
}

TEST_F(TweenerTest, ScaleActivatesItsNodeAndAlphaFadesTheCanvasGroup) {
  auto* skin = engine->scene().CreateRoot("Skin");
  skin->SetActive(false);
  auto* scale = skin->AddComponent<TweenScale>();
  scale->from = {0, 0, 0};
  scale->duration = 0.5f;
  auto* fade = skin->AddComponent<TweenAlpha>();
  fade->duration = 0.5f;
  fade->from = 0.1f;
  fade->to = 0.7f;
  scale->PlayForward();
  fade->PlayForward();
  EXPECT_TRUE(skin->activeSelf());
  EXPECT_EQ(skin->localScale(), Vec3::Zero());
  auto* group = skin->GetComponent<engine::CanvasGroup>();
  ASSERT_NE(group, nullptr);  // added for the fade
  EXPECT_EQ(group->alpha, 0.1f);
  // Half of the 0.5 s run. A linear fade would be at 0.4 here; a quadratic ease-out would give 0.1
  // + 0.6 * 0.75 = 0.55.
  engine->RunFor(0.25);
  EXPECT_GT(group->alpha, 0.4f);  // past the middle on the eased-out curve
  EXPECT_LT(group->alpha, 0.7f);
  engine->RunFor(0.5);
  EXPECT_EQ(group->alpha, 0.7f);  // exactly the end value
  // The test never sets the scale's `to`, so this also pins its default to full size.
  EXPECT_EQ(skin->localScale(), Vec3::One());
}

TEST_F(TweenerTest, CompletingEarlyLandsOnTheRunsTrueEnd) {
  struct Case {
    Style style;
    float end;
    int finishedCalls;
  };
  // Stopped at x = 30 on the first leg. ThereAndBack must skip its whole return leg too, ending at
  // 0 and not at 100, and still reports nothing.
  for (const auto& c : {Case{Style::Once, 100, 1}, Case{Style::ThereAndBack, 0, 0}}) {
    engine->scene().Clear();
    finished = 0;
    auto* t = MakeMover(c.style);
    t->PlayForward();
    engine->RunFor(0.3);
    engine->tweens().KillTarget(t, /*complete=*/true);
    EXPECT_EQ(node->localPosition().x, c.end);
    EXPECT_EQ(finished, c.finishedCalls);
  }
}

TEST_F(TweenerTest, ResetTakesTheCurrentValueForBothEnds) {
  auto* t = MakeMover(Style::Once);
  node->SetLocalPosition({3, 4, 5});
  t->Reset();
  EXPECT_EQ(t->from, Vec3(3, 4, 5));
  EXPECT_EQ(t->to, Vec3(3, 4, 5));
}

TEST_F(TweenerTest, FinishedCallbackMayDestroyTheNode) {
  auto* t = MakeMover(Style::Once);
  // Once the callback has run, the raw node pointer may dangle, so only the handle may be asked
  // whether the node lives.
  engine::Handle<engine::Node> handle(node);
  t->onFinished = [this] { engine->scene().Destroy(node); };
  t->PlayForward();
  engine->RunFor(1.5);
  EXPECT_FALSE(handle.IsAlive());
}

TEST_F(TweenerTest, DestroyedComponentStopsItsTween) {
  // A loop never ends by itself, so a count of zero below can only come from the node's
  // destruction.
  auto* t = MakeMover(Style::Loop);
  t->PlayForward();
  engine->RunFor(0.3);
  engine->scene().Destroy(node);
  engine->RunFor(0.1);
  EXPECT_EQ(engine->tweens().ActiveCount(), 0u);
}

TEST_F(TweenerTest, TemplateFieldsConfigureAndStartTheTween) {
  // Registration comes before parsing so that the type name in the template can be resolved to a
  // component.
  FrameworkComponents::Register();
  auto proto = engine::TemplateLoader::FromText(R"({"name": "Tips", "components": [
      {"type": "TweenAlpha", "style": 0, "ease": "Linear", "delay": 0.5, "duration": 1,
       "from": 1, "to": 0, "IsStartRun": true}]})", "test");
  ASSERT_NE(proto, nullptr);
  auto* tips = engine->scene().AddRoot(proto->Clone());
  auto* fade = tips->GetComponent<TweenAlpha>();
  ASSERT_NE(fade, nullptr);
  EXPECT_EQ(fade->ease, engine::Ease::Linear);
  EXPECT_EQ(fade->style, Style::Once);
  ASSERT_TRUE(fade->onFinished);  // an empty callback is there from the start
  bool done = false;
  // Set before the first step, as the tween starts by itself once the engine runs.
  fade->onFinished = [&] { done = true; };

  engine->RunFor(1.0);  // started by itself; 0.5 s of delay, then half the fade
  // Alpha falls by 1 a second, so 0.02 leaves room for a start that comes a few milliseconds late.
  EXPECT_NEAR(tips->GetComponent<engine::CanvasGroup>()->alpha, 0.5f, 0.02f);
  engine->RunFor(0.6);
  EXPECT_TRUE(done);
}

}  // namespace
