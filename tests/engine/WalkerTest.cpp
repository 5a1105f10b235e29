/*
 * Puts NavAgent, StateMachine and SkeletonAnimation on nodes of a test scene, steps the engine and
 * checks what each component reports after a known number of frames. A setter mostly just records
 * a wish and the next step acts on it, so the order of setting, stepping and reading matters in
 * these tests. Walkers moved by events are checked against a twin that is given the same position,
 * destination and changes but walks every frame. The twin is the reference, so both must receive
 * each change before the same step.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/NavAgent.h"
#include "engine/SkeletonAnimation.h"
#include "engine/StateMachine.h"

using namespace engine;
using enginetest::EngineTest;

// Setting a destination only marks a path as pending; the next step plans it. At speed 2 one
// second covers 2 units, and the tolerance of 0.05 absorbs a frame more or less. A stop holds the
// walker in place without dropping its destination. The last 1.5 seconds would cover 3 units where
// 2 remain, so they also check that it does not run past the end.
TEST_F(EngineTest, AgentPlansOnTheNextUpdateThenWalksAtItsSpeed) {
  Node* walker = engine->scene().CreateRoot("AI_1");
  auto* agent = walker->AddComponent<NavAgent>();
  agent->speed = 2;
  agent->SetDestination({4, 0, 0});
  EXPECT_TRUE(agent->pathPending());
  EXPECT_FALSE(agent->reachedEndOfPath());
  engine->Step();
  EXPECT_FALSE(agent->pathPending());
  engine->RunFor(1.0);
  EXPECT_NEAR(walker->position().x, 2, 0.05);
  agent->isStopped = true;
  engine->RunFor(1.0);
  EXPECT_NEAR(walker->position().x, 2, 0.05);
  agent->isStopped = false;
  engine->RunFor(1.5);
  EXPECT_NEAR(walker->position().x, 4, agent->stoppingDistance);
  EXPECT_TRUE(agent->reachedEndOfPath());
}

// The expected degrees grow counterclockwise from up and equal atan2(-x, y) wrapped into 0 to 360:
// for (1, -1) that is atan2(-1, -1) = -135, so 225.
TEST_F(EngineTest, HeadingAngleIsTheTurnFromUpAboutTheScreenAxis) {
  struct Case {
    base::Vec3 to;
    float degrees;
  };
  for (auto c : {Case{{-1, 1, 0}, 45}, Case{{-1, -1, 0}, 135}, Case{{1, -1, 0}, 225}, Case{{1, 1, 0}, 315},
                 Case{{0, 1, 0}, 0}, Case{{-1, 0, 0}, 90}}) {
    Node* walker = engine->scene().CreateRoot("W");
    auto* agent = walker->AddComponent<NavAgent>();
    agent->SetDestination(c.to * 10);
    engine->RunSteps(3);
    EXPECT_NEAR(agent->headingDegrees(), c.degrees, 0.01) << c.to.x << "," << c.to.y;
    engine->scene().Destroy(walker);
  }
}

// Of the first two steps one enters state 0 and the other updates it, hence a single "update0".
// The third leaves 0 and enters 5, whose hook already asks for 6. The fourth therefore enters 6
// before "update5" can ever run, and the missing exit hook of 5 is simply passed over.
TEST_F(EngineTest, StateChangesWrittenInAHookTakeEffectOnTheNextUpdate) {
  Node* n = engine->scene().CreateRoot("AI_1");
  auto* machine = n->AddComponent<StateMachine>();
  std::vector<std::string> log;
  machine->AddState(0, {[&] { log.push_back("enter0"); }, [&] { log.push_back("update0"); }, [&] { log.push_back("exit0"); }});
  machine->AddState(5, {[&] {
                          log.push_back("enter5");
                          machine->SetInteger("State", 6);
                        },
                        [&] { log.push_back("update5"); }, nullptr});
  machine->AddState(6, {[&] { log.push_back("enter6"); }, nullptr, nullptr});
  machine->AddState(3, {[&] { log.push_back("enter3"); }, nullptr, nullptr});
  // Asking for -1 enters state 3, and currentState() then answers 3, not the alias.
  machine->AddAlias(-1, 3);

  engine->Step();
  engine->Step();
  machine->SetInteger("State", 5);
  engine->Step();
  engine->Step();
  machine->SetInteger("State", -1);
  engine->Step();
  EXPECT_EQ(log, (std::vector<std::string>{"enter0", "update0", "exit0", "enter5", "enter6", "enter3"}));
  EXPECT_EQ(machine->currentState(), 3);
}

// Track time is engine time multiplied by the track's own scale: 1 second at scale 2 gives 2.0. A
// track on which nothing was set answers null.
TEST_F(EngineTest, SkeletonPlaysPerTrackWithTimeScale) {
  auto* skeleton = engine->scene().CreateRoot("S")->AddComponent<SkeletonAnimation>();
  auto* track = skeleton->SetAnimation(0, "animation7", true);
  track->timeScale = 2;
  engine->RunFor(1.0);
  EXPECT_EQ(skeleton->GetCurrent(0)->animation, "animation7");
  EXPECT_NEAR(skeleton->GetCurrent(0)->time, 2.0, 0.05);
  EXPECT_EQ(skeleton->GetCurrent(1), nullptr);
}

TEST_F(EngineTest, HeadingTurnsWhenTheWalkerIsMovedOffItsSegment) {
  Node* walker = engine->scene().CreateRoot("W");
  auto* agent = walker->AddComponent<NavAgent>();
  agent->SetDestination({0, 10, 0});
  engine->RunSteps(3);
  EXPECT_NEAR(agent->headingDegrees(), 0, 0.01);
  // The path was planned straight up from the origin, so its segment still points to 0 degrees.
  // Only a heading taken from where the walker now stands gives 90, and it must turn without a new
  // destination.
  walker->SetPosition({10, 10, 0});  // placed to the right of its destination
  engine->RunSteps(1);
  EXPECT_NEAR(agent->headingDegrees(), 90, 0.01);
}

// A walker moved by events is, frame for frame, where the one walked every frame is: the
// same position, arrival, planning and heading, through new destinations, a speed change,
// a stop and a placement by someone else, under a parent that moves.
TEST_F(EngineTest, AWalkerMovedByEventsIsWhereTheFrameWalkerIs) {
  Node* plain = engine->scene().CreateRoot("Plain");
  Node* moved = engine->scene().CreateRoot("Moved");
  // Offset and scale make local and world coordinates differ: the child's local (-5.46, -8.66)
  // becomes (-7.89, -14.69) in the world.
  moved->SetLocalPosition({0.3f, -1.7f, 0});
  moved->SetLocalScale({1.5f, 1.5f, 1});
  for (Node* parent : {plain, moved}) {
    Node* a = parent->AddChild("ByFrames");
    Node* b = parent->AddChild("ByEvents");
    auto* frames = a->AddComponent<NavAgent>();
    auto* events = b->AddComponent<NavAgent>();
    // If this failed, both walkers would go by frames and the comparison would prove nothing.
    ASSERT_TRUE(events->MoveByEvents());
    for (auto* agent : {frames, events}) {
      agent->node()->SetLocalPosition({-5.46f, -8.66f, 0});
      agent->SetDestination({0.3f, -4.2f, 0});
    }
    // Equality is exact on purpose, since a tolerance would hide drift between the two ways of
    // walking. A failed ASSERT leaves only this lambda, so the loop has to look for fatal failures
    // itself.
    auto same = [&](int frame) {
      ASSERT_EQ(b->localPosition(), a->localPosition()) << "frame " << frame;
      ASSERT_EQ(events->pathPending(), frames->pathPending()) << "frame " << frame;
      ASSERT_EQ(events->hasPath(), frames->hasPath()) << "frame " << frame;
      ASSERT_EQ(events->reachedEndOfPath(), frames->reachedEndOfPath()) << "frame " << frame;
      ASSERT_EQ(events->headingDegrees(), frames->headingDegrees()) << "frame " << frame;
    };
    for (int frame = 0; frame < 900; ++frame) {
      if (frame == 200)
        for (auto* agent : {frames, events}) agent->SetSpeed(2.5f);
      if (frame == 260)
        for (auto* agent : {frames, events}) agent->SetStopped(true);
      if (frame == 300)
        for (auto* agent : {frames, events}) agent->SetStopped(false);
      if (frame == 420)
        for (auto* agent : {frames, events}) agent->node()->SetPosition({2, 2, 0});
      if (frame == 500)
        for (auto* agent : {frames, events}) {
          agent->SetDestination({-2.1f, 4.4f, 0});
          agent->RequestPath();
        }
      engine->Step();
      // Asked only now and then: what was not asked is worked out when it is, and a walk
      // whose arrival was asked for jumps to its end.
      if (frame % 50 == 3) events->FramesToArrival();
      // Comparing on every frame would keep the event walker worked out all the time, so most
      // frames are left unread. Frames 203 and 553 ask for the arrival and compare straight after,
      // which shows that the question does not move the walker. The last 19 frames are compared
      // one by one.
      if (frame % 7 == 0 || frame > 880) same(frame);
      if (HasFatalFailure()) return;
    }
    EXPECT_TRUE(events->reachedEndOfPath());
    const int64_t ahead = events->FramesToArrival();
    EXPECT_EQ(ahead, 0);
  }
}

TEST_F(EngineTest, AWalkerMovedByEventsTellsWhenItWillArrive) {
  Node* walker = engine->scene().CreateRoot("W");
  auto* agent = walker->AddComponent<NavAgent>();
  ASSERT_TRUE(agent->MoveByEvents());
  agent->SetDestination({0, 1, 0});
  // Asked before any step, so the count has to include the frame that plans the path.
  const int64_t ahead = agent->FramesToArrival();
  ASSERT_GT(ahead, 1);
  for (int64_t i = 1; i < ahead; ++i) {
    engine->Step();
    ASSERT_FALSE(agent->reachedEndOfPath()) << i;
  }
  engine->Step();
  EXPECT_TRUE(agent->reachedEndOfPath());
  agent->SetStopped(true);
  agent->SetDestination({0, 2, 0});
  // A stopped walker has no arrival to foretell, even with a new destination, and answers -1.
  EXPECT_EQ(agent->FramesToArrival(), -1);
}

// The arrival worked out for a run is the frame the walker, walked frame by frame, first
// stands within reach: walks shorter than a step, slower than the stopping distance per
// frame, and long ones.
TEST_F(EngineTest, TheArrivalOfARunIsTheFrameTheWalkerGetsThere) {
  struct Case {
    float speed, stopping, distance;
  };
  // A frame is a sixtieth of a second. At speed 2.5 a step is about 0.042, longer than the whole
  // walk of 0.02; at 0.5 it is about 0.008, less than the stopping distance of 0.01. The walk of
  // 0.005 begins within reach, and the last one has no length at all.
  for (const Case c : {Case{1, 0.01f, 4.3f}, Case{0.5f, 0.01f, 3.7f}, Case{0.4f, 0.01f, 0.005f}, Case{2.5f, 0.01f, 0.02f},
                       Case{1, 0.2f, 1.0f}, Case{4, 0.01f, 11.9f}, Case{1, 0.01f, 0}}) {
    Node* a = engine->scene().CreateRoot("ByFrames");
    Node* b = engine->scene().CreateRoot("ByEvents");
    auto* frames = a->AddComponent<NavAgent>();
    auto* events = b->AddComponent<NavAgent>();
    ASSERT_TRUE(events->MoveByEvents());
    for (auto* agent : {frames, events}) {
      agent->speed = c.speed;
      agent->stoppingDistance = c.stopping;
      agent->node()->SetLocalPosition({0.25f, -1.5f, 0});
      // The direction (0.6, 0.8) has length 1, so the walk is as long as the case says, up to
      // rounding.
      agent->SetDestination({0.25f + c.distance * 0.6f, -1.5f + c.distance * 0.8f, 0});
    }
    const int64_t ahead = events->FramesToArrival();
    int64_t reached = 0;
    // The limit ends the loop for a walker that never arrives; the comparison below then fails
    // instead of the test hanging. The event walker is asked nothing meanwhile, so its final
    // position has to be right without having been read on the way.
    while (!frames->reachedEndOfPath() && reached < 100000) {
      engine->Step();
      ++reached;
    }
    EXPECT_EQ(ahead, reached) << c.speed << " " << c.stopping << " " << c.distance;
    EXPECT_TRUE(events->reachedEndOfPath());
    EXPECT_EQ(b->localPosition(), a->localPosition());
    engine->scene().DestroyImmediate(a);
    engine->scene().DestroyImmediate(b);
  }
}
