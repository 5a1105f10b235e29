/*
 * Copies the engine's clock into the server clock, if set.
 */
#include "net/embedded/ServerClockFollower.h"

#include "engine/Engine.h"

void ServerClockFollower::Follow() {
  if (clock) clock->Follow(engine::Engine::Current().clock());
}
