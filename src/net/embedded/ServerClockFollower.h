#pragma once
// Keeps an embedded server's clock on the game's clock: after every step the game's local
// date-time is copied into the server clock (FollowingServerClock). Put on a root node of a
// game that runs on a virtual clock.

#include <memory>

#include "engine/Component.h"
#include "engine/Node.h"
#include "net/embedded/FollowingServerClock.h"

class ServerClockFollower : public engine::ComponentOf<ServerClockFollower> {
  SNACK_COMPONENT(ServerClockFollower)
 public:
  std::shared_ptr<FollowingServerClock> clock;

  void Awake() override { Follow(); }
  void Update(float) override { Follow(); }

 private:
  void Follow();
};
