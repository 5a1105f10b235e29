/*
 * Checks how a walker turns a heading into a direction and works through its waypoints. Walker()
 * and Point() build the nodes, AddPoint queues targets, and the engine is then stepped, because a
 * queued waypoint is taken, planned and reached over successive frames. The results are read from
 * the walker's current target, its remaining targets and the animation track it drives.
 */
#include "StreetFixture.h"

namespace streettest {
namespace {

class PatrolTest : public StreetTest {
 protected:
  // A bare walker: agent, animation player and walker on one node.
  Patrol* Walker() {
    // The agent and the animation player go on the node before Patrol, so they are already there
    // when it looks for them.
    engine::Node* n = engine->scene().CreateRoot("walker");
    n->AddComponent<engine::NavAgent>()->speed = 100;
    n->AddComponent<engine::SkeletonAnimation>();
    Patrol* p = n->AddComponent<Patrol>();
    p->IsMove = true;
    return p;
  }
  engine::Node* Point(const std::string& name, base::Vec3 at) {
    engine::Node* n = engine->scene().CreateRoot(name);
    n->SetPosition(at);
    return n;
  }
};

TEST_F(PatrolTest, HeadingAnglesPickTheDirection) {
  struct Case {
    float degrees;
    bool picks;
    AIState direction;
  };
  // Each quarter includes its lower bound and excludes its upper one: 179.9 is still LeftBottom
  // while 180 is RightBottom. A full turn of 360 is refused, not wrapped to 0.
  const Case cases[] = {
      {0, true, AIState::LeftTop},        {45, true, AIState::LeftTop},     {90, true, AIState::LeftBottom},
      {179.9f, true, AIState::LeftBottom}, {180, true, AIState::RightBottom}, {270, true, AIState::RightTop},
      {359.9f, true, AIState::RightTop},  {360, false, {}},                 {-0.1f, false, {}},
  };
  for (const Case& c : cases) {
    // The preset is a direction no case expects, so a refused angle also proves that the output
    // was left untouched.
    AIState out = AIState::LeftBottomStop;
    EXPECT_EQ(Patrol::DirectionForAngle(c.degrees, out), c.picks) << c.degrees;
    EXPECT_EQ(out, c.picks ? c.direction : AIState::LeftBottomStop) << c.degrees;
  }
}

TEST_F(PatrolTest, TheSameDirectionDoesNotRestartTheAnimation) {
  Patrol* p = Walker();
  p->SetSpeed(2);
  p->SetDirection(AIState::LeftTopStop);
  auto* track = p->skeleton()->GetCurrent(0);
  ASSERT_NE(track, nullptr);
  EXPECT_EQ(track->animation, "animation7");
  EXPECT_FLOAT_EQ(track->timeScale, 2);
  p->SetDirection(AIState::LeftTopStop);
  EXPECT_EQ(track->starts, 1);
  // The pointer fetched earlier is read again here, so the case also relies on slot 0 keeping its
  // track object when the animation changes.
  p->SetDirection(AIState::RightTop);
  EXPECT_EQ(track->animation, "animation6");
}

TEST_F(PatrolTest, WithoutDelayTheNextWaypointIsTakenInTheFrameThePreviousIsReached) {
  Patrol* p = Walker();
  engine::Node* a = Point("A", {0, 1, 0});
  engine::Node* b = Point("B", {0, 2, 0});
  p->AddPoint(a);
  p->AddPoint(b);
  engine->Step();  // takes A
  EXPECT_EQ(p->CurrentTar.Get(), a);
  engine->Step();  // plans
  engine->Step();  // arrives at A and takes B at once
  EXPECT_EQ(p->CurrentTar.Get(), b);
  EXPECT_FALSE(p->IsDone());
  EXPECT_TRUE(RunUntil([&] { return p->IsDone(); }, 1));
  // The queue is empty: the walker stays and keeps its direction (walking up: LeftTop at 0).
  engine->RunFor(1);
  EXPECT_NEAR(p->node()->position().y, 2, 1e-4);
  EXPECT_EQ(p->mCurrentState, AIState::LeftTop);
}

TEST_F(PatrolTest, ADelayHoldsTheWalkerAtTheReachedWaypoint) {
  Patrol* p = Walker();
  p->delay = 1;
  p->AddPoint(Point("A", {0, 1, 0}));
  engine::Node* b = Point("B", {0, 2, 0});
  p->AddPoint(b);
  // The target's name is checked with IsDone, so the wait ends at A and not in another state that
  // counts as done.
  ASSERT_TRUE(RunUntil([&] { return p->IsDone() && p->CurrentTar && p->CurrentTar->name() == "A"; }, 1));
  // 0.9 stays short of the delay of 1, and the further 0.2 makes 1.1, just past it.
  engine->RunFor(0.9);
  EXPECT_NE(p->CurrentTar.Get(), b);
  engine->RunFor(0.2);
  EXPECT_EQ(p->CurrentTar.Get(), b);
}

TEST_F(PatrolTest, ExitsByCustomerType) {
  BuildStreet();
  for (int type : {1, 2, 3, 4}) {
    for (int i = 0; i < 5; ++i) {
      Patrol* p = Walker();
      Games::Instance()->AddExitPoint(*p, type);
      std::vector<std::string> names;
      for (auto& h : p->targets) names.push_back(h->name());
      if (type == 2) {
        EXPECT_EQ(names, (std::vector<std::string>{"SpecialExit1", "SpecialExit2"}));
      } else {
        ASSERT_EQ(names.size(), 1u);
        // rfind from position 0 is a prefix test, so a SpecialExit name fails it while every plain
        // exit passes.
        EXPECT_EQ(names[0].rfind("Exit", 0), 0u) << names[0];
      }
    }
  }
}

TEST_F(PatrolTest, ResetPointDropsTheRemainingRoute) {
  Patrol* p = Walker();
  p->AddPoint(Point("A", {0, 1, 0}));
  p->AddPoint(Point("B", {0, 2, 0}));
  engine::Node* c = Point("C", {1, 0, 0});
  // No frame has run, so A and B are still queued; the new target must be set and its path
  // requested within the call itself.
  p->ResetPoint(c);
  EXPECT_TRUE(p->targets.empty());
  EXPECT_EQ(p->CurrentTar.Get(), c);
  EXPECT_TRUE(p->agent()->pathPending());
}

}  // namespace
}  // namespace streettest
