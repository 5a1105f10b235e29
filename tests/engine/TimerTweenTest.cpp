#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/CanvasGroup.h"

using namespace engine;
using enginetest::EngineTest;

TEST(TimerSchedulerTest, IntervalsAndOneShotsFireInDueOrder) {
  TimerScheduler timers;
  std::vector<std::string> fired;
  auto every = timers.Interval(1.0, [&](int64_t n) { fired.push_back("i" + std::to_string(n)); });
  timers.Timer(1.5, [&] { fired.push_back("once"); });
  timers.Advance(0.9);
  EXPECT_TRUE(fired.empty());
  timers.Advance(1.7);  // now 2.6: i0 at 1, once at 1.5, i1 at 2
  EXPECT_EQ(fired, (std::vector<std::string>{"i0", "once", "i1"}));
  every.Dispose();
  timers.Advance(5);
  EXPECT_EQ(fired.size(), 3u);
  EXPECT_EQ(timers.ActiveCount(), 0u);
}

TEST(TimerSchedulerTest, CallbackMayDisposeItselfAndStartAnother) {
  TimerScheduler timers;
  int ticks = 0, follow = 0;
  Disposable self;
  self = timers.Interval(1.0, [&](int64_t) {
    ++ticks;
    self.Dispose();
    timers.Timer(0.5, [&] { ++follow; });
  });
  timers.Advance(1.0);
  timers.Advance(1.0);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(follow, 1);
}

TEST(TimerSchedulerTest, CompositeEndsAllAndRefusesLateAdditions) {
  TimerScheduler timers;
  int fired = 0;
  {
    CompositeDisposable group;
    group.Add(timers.Interval(1, [&](int64_t) { ++fired; }));
    group.Add(timers.Timer(2, [&] { ++fired; }));
    group.Dispose();
    group.Add(timers.Timer(0.1, [&] { ++fired; }));
  }
  timers.Advance(10);
  EXPECT_EQ(fired, 0);
}

TEST(TimerSchedulerTest, EndedTimersLeaveTheGroupSoItHoldsOnlyLiveOnes) {
  TimerScheduler timers;
  CompositeDisposable group;
  Disposable idle;
  int fired = 0;
  for (int i = 0; i < 1000; ++i) {
    // A one-shot hint that fires, and an interval restarted on every tap.
    group.Add(timers.Timer(0.5, [&] { ++fired; }));
    idle.Dispose();
    idle = timers.Interval(20, [](int64_t) {});
    group.Add(idle);
    timers.Advance(1);
  }
  EXPECT_EQ(fired, 1000);
  EXPECT_LE(group.Count(), 3u) << "the live interval and what was added since the last look";
  Disposable once = timers.Timer(1, [] {});
  EXPECT_FALSE(once.IsDisposed());
  timers.Advance(1);
  EXPECT_TRUE(once.IsDisposed()) << "a one-shot timer that fired has ended";
  group.Dispose();
  EXPECT_TRUE(idle.IsDisposed());
}

TEST(TimerSchedulerTest, DisposableOutlivingSchedulerIsSafe) {
  Disposable d;
  {
    TimerScheduler timers;
    d = timers.Interval(1, [](int64_t) {});
  }
  d.Dispose();
  EXPECT_TRUE(d.IsDisposed());
}

// A timer is its own subscription: its disposables tell whether it still runs, whoever ended
// it (a one-shot firing, a copy disposed, the scheduler cleared or gone), and a group keeps
// only the live ones.
TEST(TimerSchedulerTest, ATimersDisposablesTellWhetherItStillRuns) {
  auto timers = std::make_unique<TimerScheduler>();
  int fired = 0;
  Disposable once = timers->Timer(1, [&] { ++fired; });
  Disposable every = timers->Interval(1, [&](int64_t) { ++fired; });
  Disposable copy = every;
  Disposable cleared = timers->Interval(5, [&](int64_t) { ++fired; });
  CompositeDisposable group;
  group.Add(once);
  group.Add(every);
  EXPECT_FALSE(once.IsDisposed());
  timers->Advance(1);
  EXPECT_EQ(fired, 2);
  EXPECT_TRUE(once.IsDisposed()) << "fired once";
  EXPECT_FALSE(every.IsDisposed());
  group.Add(cleared);
  EXPECT_EQ(group.Count(), 2u) << "the fired one-shot left the group";
  copy.Dispose();
  EXPECT_TRUE(every.IsDisposed()) << "disposing a copy ends it for all";
  EXPECT_EQ(timers->ActiveCount(), 1u);
  timers->Advance(3);
  EXPECT_EQ(fired, 2);
  Disposable outlives = timers->Timer(10, [&] { ++fired; });
  timers.reset();
  EXPECT_TRUE(outlives.IsDisposed()) << "gone with its scheduler";
  EXPECT_TRUE(cleared.IsDisposed());
  outlives.Dispose();
  EXPECT_EQ(fired, 2);
}

TEST_F(EngineTest, MoveTweenReachesTargetAndCompletesOnce) {
  Node* n = engine->scene().CreateRoot("N");
  int completed = 0;
  engine->tweens().Move(n, {100, 0, 0}, 1.0).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
  engine->RunFor(0.5);
  EXPECT_NEAR(n->localPosition().x, 50, 1.0);
  engine->RunFor(1.0);
  EXPECT_FLOAT_EQ(n->localPosition().x, 100);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(engine->tweens().ActiveCount(), 0u);
}

TEST_F(EngineTest, StartValueIsReadAfterTheDelay) {
  Node* n = engine->scene().CreateRoot("N");
  engine->tweens().Move(n, {10, 0, 0}, 1.0).SetDelay(1.0).SetEase(Ease::Linear);
  engine->RunFor(0.5);
  n->SetLocalPosition({-10, 0, 0});  // moved before the tween starts
  engine->RunFor(1.0);               // half way through the tween
  EXPECT_NEAR(n->localPosition().x, 0, 0.5);
}

TEST_F(EngineTest, YoyoLoopsRunBackAndForth) {
  auto* group = engine->scene().CreateRoot("N")->AddComponent<CanvasGroup>();
  group->alpha = 0;
  engine->tweens().Fade(group, 1, 1.0).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
  engine->RunFor(1.5);
  EXPECT_NEAR(group->alpha, 0.5, 0.02);
  engine->RunFor(0.5);
  EXPECT_NEAR(group->alpha, 0.0, 0.02);
  engine->RunFor(1.0);
  EXPECT_NEAR(group->alpha, 1.0, 0.02);
}

TEST_F(EngineTest, SequenceRunsStepsInOrderWithCallbacks) {
  Node* n = engine->scene().CreateRoot("N");
  std::vector<std::string> events;
  auto seq = engine->tweens().NewSequence();
  seq.Append(engine->tweens().Move(n, {10, 0, 0}, 1.0).SetEase(Ease::Linear));
  seq.Join(engine->tweens().Scale(n, {2, 2, 2}, 1.0).SetEase(Ease::Linear));
  seq.AppendCallback([&] { events.push_back("middle"); });
  seq.AppendInterval(0.5);
  seq.Append(engine->tweens().Move(n, {10, 20, 0}, 1.0).SetEase(Ease::Linear));
  seq.OnComplete([&] { events.push_back("done"); });

  engine->RunFor(1.1);
  EXPECT_FLOAT_EQ(n->localPosition().x, 10);
  EXPECT_FLOAT_EQ(n->localScale().x, 2);
  EXPECT_EQ(events, (std::vector<std::string>{"middle"}));
  EXPECT_FLOAT_EQ(n->localPosition().y, 0) << "the interval holds the second move";
  engine->RunFor(2.0);
  EXPECT_FLOAT_EQ(n->localPosition().y, 20);
  EXPECT_EQ(events, (std::vector<std::string>{"middle", "done"}));
}

TEST_F(EngineTest, TweenStopsSilentlyWhenItsTargetIsDestroyed) {
  Node* n = engine->scene().CreateRoot("N");
  bool completed = false;
  auto t = engine->tweens().Move(n, {10, 0, 0}, 1.0).OnComplete([&] { completed = true; });
  engine->scene().Destroy(n);
  engine->RunFor(2.0);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(EngineTest, KillWithCompleteJumpsToTheEnd) {
  Node* n = engine->scene().CreateRoot("N");
  bool completed = false;
  auto t = engine->tweens().Move(n, {10, 0, 0}, 5.0).OnComplete([&] { completed = true; });
  engine->RunFor(0.1);
  t.Kill(true);
  EXPECT_FLOAT_EQ(n->localPosition().x, 10);
  EXPECT_TRUE(completed);
}

TEST(EaseTest, CurvesStartAtZeroAndEndAtOne) {
  for (auto e : {Ease::Linear, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::InQuad, Ease::OutQuad,
                 Ease::InOutQuad, Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::InBack, Ease::OutBack,
                 Ease::InOutBack, Ease::OutBounce, Ease::OutElastic}) {
    EXPECT_NEAR(EaseValue(e, 0), 0, 1e-5);
    EXPECT_NEAR(EaseValue(e, 1), 1, 1e-5);
  }
  EXPECT_NEAR(EaseValue(Ease::OutQuad, 0.5f), 0.75f, 1e-6);
  EXPECT_NEAR(EaseValue(Ease::InOutSine, 0.5f), 0.5f, 1e-6);
  EXPECT_EQ(EaseFromName("outQUAD"), Ease::OutQuad);
  EXPECT_FALSE(EaseFromName("wobble").has_value());
}

TEST_F(EngineTest, SequenceHoldingAnEndlessTweenKeepsRunningIt) {
  Node* n = engine->scene().CreateRoot("N");
  auto seq = engine->tweens().NewSequence();
  seq.AppendInterval(0.5);
  seq.Append(engine->tweens().Move(n, {10, 0, 0}, 1.0).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo));
  engine->RunFor(1.0);
  EXPECT_NEAR(n->localPosition().x, 5, 0.2);
  engine->RunFor(1.0);
  EXPECT_NEAR(n->localPosition().x, 5, 0.2) << "on its way back";
  EXPECT_TRUE(seq.IsActive());
}

// An endless pulse of a node's scale is worked out only when the scale is read. Read on every
// frame it gives what the same pulse gives when a per-frame callback keeps it in the advance;
// killed it leaves the node where it was; a scale written from outside wins as before.
TEST_F(EngineTest, AnEndlessScalePulseIsWorkedOutWhenRead) {
  Node* read = engine->scene().CreateRoot("Read");
  Node* walked = engine->scene().CreateRoot("Walked");
  for (Node* n : {read, walked}) n->SetLocalScale({0.5f, 0.5f, 0.5f});
  auto deferred = engine->tweens().Scale(read, {0.55f, 0.55f, 0.55f}, 1.0).SetLoops(-1, LoopType::Yoyo);
  engine->tweens().Scale(walked, {0.55f, 0.55f, 0.55f}, 1.0).SetLoops(-1, LoopType::Yoyo).OnUpdate([] {});
  for (int frame = 0; frame < 200; ++frame) {
    engine->Step();
    ASSERT_NEAR(read->localScale().x, walked->localScale().x, 1e-6f) << "frame " << frame;
  }
  EXPECT_EQ(read->scaleSource(), deferred.core().get());
  EXPECT_EQ(walked->scaleSource(), nullptr);
  EXPECT_NEAR(deferred.Elapsed(), 200 * Engine::kFixedStep, 1e-9);

  engine->RunFor(0.4);  // not read meanwhile
  const float before = walked->localScale().x;
  EXPECT_EQ(engine->tweens().KillTarget(read), 1u);
  EXPECT_EQ(read->scaleSource(), nullptr);
  EXPECT_NEAR(read->localScale().x, before, 1e-6f) << "killed where it stood";
  engine->RunFor(0.5);
  EXPECT_NEAR(read->localScale().x, before, 1e-6f);

  auto again = engine->tweens().Scale(read, {2, 2, 2}, 1.0).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
  engine->RunFor(0.5);
  read->SetLocalScale({3, 3, 3});
  EXPECT_EQ(read->scaleSource(), nullptr) << "written from outside: back in the advance";
  EXPECT_FLOAT_EQ(read->localScale().x, 3);
  engine->Step();
  EXPECT_LT(read->localScale().x, 2.5f) << "and the pulse goes on from the next frame";
  EXPECT_TRUE(again.IsActive());

  // Gone with its node, the deferred pulse ends quietly.
  Node* child = engine->scene().CreateRoot("Child");
  auto orphan = engine->tweens().Scale(child, {2, 2, 2}, 1.0).SetLoops(-1, LoopType::Yoyo);
  engine->RunFor(0.2);
  engine->scene().Destroy(child);
  engine->RunFor(0.2);
  EXPECT_FALSE(orphan.IsActive());
}

// Deferred pulses wait outside the per-frame advance; one brought back by a write of its
// node's scale runs again in its place among the tweens, so of two writers of a scale the
// later made still has the last word in every frame, whichever of them is the pulse, and a
// pulse brought back by a tween before it in the same frame is not a frame ahead.
TEST_F(EngineTest, APulseBroughtBackByAWriteRunsInItsPlace) {
  Node* early = engine->scene().CreateRoot("PulseMadeFirst");
  Node* late = engine->scene().CreateRoot("PulseMadeLast");
  auto first = engine->tweens().Scale(early, {2, 2, 2}, 1.0).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
  // From half a second on, a tween made after the first pulse writes its node's scale on every
  // frame, and one made before the second pulse writes that one's.
  engine->tweens().Value(0, 1, 100.0, [early](float) { early->SetLocalScale({5, 5, 5}); }).SetDelay(0.51);
  engine->tweens().Value(0, 1, 100.0, [late](float) { late->SetLocalScale({1, 1, 1}); }).SetDelay(0.51);
  auto second = engine->tweens().Scale(late, {2, 2, 2}, 1.0).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
  EXPECT_EQ(engine->tweens().ActiveCount(), 4u);
  for (int frame = 1; frame < 60; ++frame) {  // the pulses' first half: 1 + frame / 60
    engine->Step();
    if (frame == 20) {
      EXPECT_EQ(early->scaleSource(), first.core().get()) << "both pulses deferred before the writes begin";
      EXPECT_EQ(late->scaleSource(), second.core().get());
    }
    const float pulse = 1 + static_cast<float>(frame) / 60;
    ASSERT_NEAR(early->localScale().x, frame <= 30 ? pulse : 5, 1e-4f) << "frame " << frame;
    ASSERT_NEAR(late->localScale().x, pulse, 1e-4f) << "frame " << frame;
  }
  EXPECT_TRUE(first.IsActive());
  EXPECT_TRUE(second.IsActive());
  EXPECT_EQ(engine->tweens().ActiveCount(), 4u) << "deferred or not, each is counted once";
}
