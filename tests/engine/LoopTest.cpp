/*
 * Drives the engine through its public calls and checks the timing rules of its loop. Time reaches
 * the loop as Frame with a span of seconds, as Step for one fixed step, or as RunFor for a span
 * cut into steps; a step is a sixtieth of a second. Clock, timers, tweens and posted work advance
 * only as the tests run the loop, so results don't depend on real time. The last two tests need no
 * engine and check Random and Assets directly.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "EngineFixture.h"
#include "engine/Assets.h"
#include "engine/Random.h"

using namespace engine;
using enginetest::EngineTest;

TEST_F(EngineTest, FrameRunsFixedStepsAndCapsCatchUp) {
  engine->Frame(1.0 / 120);
  EXPECT_EQ(engine->stepCount(), 0);
  // Two halves of a step add up to one, so time short of a step is carried over. The extra 1e-9
  // keeps rounding from leaving the sum just under the limit.
  engine->Frame(1.0 / 120 + 1e-9);
  EXPECT_EQ(engine->stepCount(), 1);
  engine->Frame(10.0);  // a long stall: at most the cap, the rest dropped
  EXPECT_EQ(engine->stepCount(), 1 + Engine::kMaxCatchUpSteps);
  engine->Frame(1.0 / 60 + 1e-9);
  EXPECT_EQ(engine->stepCount(), 2 + Engine::kMaxCatchUpSteps);
}

TEST_F(EngineTest, VirtualClockCrossesMidnightInSteps) {
  auto start = engine->clock().LocalNow();
  // Two seconds from 23:59:59 give 00:00:01 on the 24th. The jump made by setting the clock must
  // not show in realtimeSinceStartup, which counts just the 2 seconds run.
  engine->clock().SetLocalNow(base::DateTime(2026, 12, 23, 23, 59, 59));
  engine->RunFor(2.0);
  auto now = engine->clock().LocalNow();
  EXPECT_EQ(now.Day(), 24);
  EXPECT_EQ(now.Second(), 1);
  EXPECT_NEAR(engine->realtimeSinceStartup(), 2.0, 1e-6);
  EXPECT_LT(start, now);
}

TEST_F(EngineTest, MainThreadQueueDeliversWorkFromOtherThreadsInTheLoop) {
  std::vector<int> seen;
  std::thread worker([&] {
    for (int i = 0; i < 100; ++i) engine->mainThread().Post([&seen, i] { seen.push_back(i); });
  });
  // Joining first means seen is read with no other thread running, and that all 100 posts precede
  // the step.
  worker.join();
  EXPECT_TRUE(seen.empty());
  engine->Step();
  ASSERT_EQ(seen.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(seen[i], i);
}

// An answer that comes while a step runs (here: posted by the step's own input, as a fast
// server's answer to a tap's request can be) is the next step's, however fast it came.
TEST_F(EngineTest, WorkQueuedDuringAStepWaitsForTheNextStep) {
  std::vector<int64_t> ranAt;
  engine->PostInput([&] {
    engine->mainThread().Post([&] { ranAt.push_back(engine->stepCount()); });
  });
  engine->Step();
  EXPECT_TRUE(ranAt.empty());
  engine->Step();
  // The value 2 shows that stepCount already includes the running step when queued work is called.
  EXPECT_EQ(ranAt, std::vector<int64_t>{2});
}

namespace {

// Throws from its per-frame hook once, on its first frame.
class ThrowsOnce : public ComponentOf<ThrowsOnce> {
  SNACK_COMPONENT(ThrowsOnce)
 public:
  void Update(float) override {
    // The count rises before the throw, so the failed frame is counted and the next call returns
    // normally.
    if (updates++ == 0) throw std::runtime_error("frame hook failed");
  }
  int updates = 0;
};

}  // namespace

TEST_F(EngineTest, AThrowingHookDoesNotStopTheFrameLoop) {
  auto* thrower = engine->scene().CreateRoot("Thrower")->AddComponent<ThrowsOnce>();
  Node* moved = engine->scene().CreateRoot("Moved");
  int timerFires = 0;
  int completed = 0;
  int posted = 0;
  engine->timers().Timer(0.1, [] { throw std::logic_error("timer failed"); });
  engine->timers().Interval(0.1, [&](int64_t) { ++timerFires; });
  engine->tweens().Value(0, 1, 0.1, [](float) { throw std::runtime_error("tween update failed"); });
  engine->tweens().Move(moved, {10, 0, 0}, 0.2).OnComplete([&] {
    ++completed;
    throw std::runtime_error("tween completion failed");
  });
  // An int is not a std::exception, so a handler for that type alone would let it through.
  engine->mainThread().Post([] { throw 42; });
  engine->mainThread().Post([&] { ++posted; });

  engine->RunFor(1.0);
  EXPECT_EQ(engine->stepCount(), 60);
  EXPECT_GE(thrower->updates, 59);
  // Ten firings fit into one second; the bound leaves one spare for rounding.
  EXPECT_GE(timerFires, 9);
  EXPECT_EQ(completed, 1);
  EXPECT_FLOAT_EQ(moved->localPosition().x, 10);
  EXPECT_EQ(posted, 1);
}

TEST(RandomTest, RangeHasExclusiveUpperBoundAndIsReproducible) {
  Random a(42), b(42);
  std::vector<int> counts(3);
  for (int i = 0; i < 3000; ++i) {
    int v = a.Range(0, 3);
    ASSERT_EQ(v, b.Range(0, 3));
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    ++counts[v];
  }
  // 3000 draws over three values average 1000 each, so 850 allows for chance but catches a skewed
  // spread.
  for (int c : counts) EXPECT_GT(c, 850);
  // An empty or reversed range yields its lower bound.
  EXPECT_EQ(a.Range(5, 5), 5);
  EXPECT_EQ(a.Range(5, 1), 5);
  EXPECT_EQ(a.Range(INT32_MIN, INT32_MIN + 1), INT32_MIN);
  float f = a.Range(1.0f, 2.0f);
  EXPECT_GE(f, 1.0f);
  EXPECT_LE(f, 2.0f);
}

TEST(AssetsTest, ResourcePathsCannotLeaveTheRoot) {
  for (const char* bad : {"", "/etc/passwd", "../secret", "UI/../../x", "UI//x", "UI/./x", "a\\b", "C:/x"})
    EXPECT_FALSE(Assets::IsValidResourcePath(bad)) << bad;
  for (const char* good : {"UI/Dialog/DialogStore", "Tables/ShopTable", "Audio/click", "Prefabs/Path/Wait.1"})
    EXPECT_TRUE(Assets::IsValidResourcePath(good)) << good;
  EXPECT_FALSE(Assets::LoadText("../CMakeLists").has_value());
}
