/*
 * Checks the scene that BuildStreet() leaves behind: the containers hang under Games, and
 * waypoints are found by name with alpha 0, so they steer walkers without being seen.
 */
#include "StreetFixture.h"
#include "engine/SpriteRenderer.h"

namespace streettest {
namespace {

using GamesTest = StreetTest;

TEST_F(GamesTest, BuildsTheContainersAndInvisibleWaypoints) {
  BuildStreet();
  Games& games = *Games::Instance();
  ASSERT_NE(games.AIObject(), nullptr);
  EXPECT_EQ(games.AIObject()->parent()->name(), "Games");
  EXPECT_EQ(games.GetWaitMax(), static_cast<int>(games.FindPoint("WaitPoint")->ChildCount()));
  for (const char* name : {"Wait1", "Entry1", "Exit3", "Patrol12", "SpecialExit2", "Shop9"}) {
    engine::Node* point = games.FindPoint(name);
    ASSERT_NE(point, nullptr) << name;
    EXPECT_EQ(point->GetComponent<engine::SpriteRenderer>()->color.a, 0) << name;
  }
  // Seats are grouped by stall, so Shop0 lies under child 1 of ShopPoint.
  EXPECT_NE(engine->scene().FindNode("ShopPoint")->Find("1/Shop0"), nullptr);
  EXPECT_NE(engine->scene().FindNode("MainBg"), nullptr);
}

// The maximum is the number of children of WaitPoint, so a paidui_number of 3 leaves it at 10.
TEST_F(GamesTest, WaitMaxIgnoresTheConfiguredQueueLength) {
  state->config.paidui_number = 3;
  BuildStreet();
  EXPECT_EQ(Games::Instance()->GetWaitMax(), 10);
}

}  // namespace
}  // namespace streettest
