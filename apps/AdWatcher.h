#pragma once
// How the headless player treats the adverts the game shows: the active player watches a
// rewarded video to its end (on the game's clock), waits for the reward and closes it, and
// closes an interstitial as soon as its close button appears; the casual player closes a
// rewarded video at once (nothing is granted); the idle player never touches an advert.
// Taps go through the close button like a player's.

#include <cstdint>

#include "HeadlessBot.h"
#include "engine/Engine.h"

class AdWatcher {
 public:
  // Seconds the active player waits after a video's end for the network's reward before
  // closing it anyway.
  static constexpr double kRewardWait = 3;

  AdWatcher(engine::Engine& engine, HeadlessBot::Kind kind) : mEngine(engine), mKind(kind) {}

  // Called once per fixed step.
  void Tick();

  int64_t closes() const { return mCloses; }

 private:
  void Close();

  engine::Engine& mEngine;
  HeadlessBot::Kind mKind;
  double mEndedAt = -1;  // game time when the shown video's countdown reached zero
  int64_t mCloses = 0;
};
