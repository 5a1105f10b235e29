// The embedded server's clock on the game's virtual clock: the same instant on both sides,
// through midnight, and the POSIX zone that puts the device in the server's zone.

#include <gtest/gtest.h>

#include "HeadlessDays.h"
#include "engine/Engine.h"
#include "net/embedded/FollowingServerClock.h"
#include "net/embedded/ServerClockFollower.h"

namespace {

// 2027-01-04 23:59:58 at UTC+8 (the tests run in Asia/Shanghai).
constexpr std::int64_t kBeforeMidnight = 1799078398;

TEST(ServerClock, FollowsTheVirtualClockThroughMidnight) {
  engine::Engine engine(engine::Clock::Virtual(base::DateTime(2027, 1, 4, 23, 59, 58)));
  auto clock = std::make_shared<FollowingServerClock>();
  engine::Node* root = engine.scene().CreateRoot("ServerClock");
  root->AddComponent<ServerClockFollower>()->clock = clock;
  engine.Step();
  EXPECT_EQ(clock->Now(), kBeforeMidnight);
  engine.RunFor(3);
  EXPECT_EQ(clock->Now(), kBeforeMidnight + 3);
  // A device clock the player turns forward by a day is followed too.
  engine.clock().SetLocalNow(base::DateTime(2027, 1, 6, 12, 0, 0));
  engine.Step();
  EXPECT_EQ(clock->Now(), kBeforeMidnight + 2 + 36 * 3600);
}

TEST(ServerClock, ZoneTextOfAnOffset) {
  const struct {
    int minutes;
    const char* zone;
  } cases[] = {{480, "<+0800>-08:00"}, {0, "<+0000>-00:00"}, {-330, "<-0530>+05:30"}, {345, "<+0545>-05:45"}};
  for (const auto& c : cases) EXPECT_EQ(PosixZoneOfOffset(c.minutes), c.zone) << c.minutes;
}

}  // namespace
