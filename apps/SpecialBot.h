#pragma once
// The active headless player's part with the special customers and the hot sale: it takes
// every special customer's offer and every hot-sale pot through the rewarded video, starts a
// hot sale as soon as the hearts are full, and closes an offer or a result whose video has
// granted nothing after a while. (Tapping the customer's bubble is the street tap of
// HeadlessBot.)

#include <functional>

#include "engine/Engine.h"

class SpecialBot {
 public:
  // How long a video may take before the bot closes what it was for.
  static constexpr double kGiveUpSeconds = 60;
  using Tap = std::function<void(engine::Node&)>;

  // Called with each of the active player's rounds of taps.
  void Tick(engine::Engine& engine, const Tap& tap);

 private:
  // Asks for the video once, gives up on it after kGiveUpSeconds.
  void TakeOrLeave(engine::Engine& engine, engine::Node* dialog, const char* take, const char* leave, const Tap& tap);

  engine::Handle<engine::Node> mAskedIn;
  double mAskedAt = 0;
};
