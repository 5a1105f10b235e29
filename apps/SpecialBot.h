#pragma once
// The headless player's part with the special customers and the hot sale. One who watches
// videos taps every special customer's bubble, takes the offer through the rewarded video and
// takes every hot-sale pot the same way; one who does not leaves the special customers alone
// and closes a hot sale's result without its pot. Both start a hot sale as soon as the hearts
// are full. An offer or a result whose video has granted nothing after a while is closed.
// It opens a dialog only on its turn of the screen (DialogTurns) and acts on its own dialogs
// only when they are on top.

#include <functional>

#include "DialogTurns.h"
#include "engine/Engine.h"

class SpecialBot {
 public:
  // How long a video may take before the bot closes what it was for.
  static constexpr double kGiveUpSeconds = 60;
  using Tap = std::function<void(engine::Node&)>;

  SpecialBot(bool videos, DialogTurns& turns) : mVideos(videos), mTurns(turns) {}

  // Called with each of the player's rounds of taps.
  void Tick(engine::Engine& engine, const Tap& tap);

 private:
  // Asks for the video once, gives up on it after kGiveUpSeconds.
  void TakeOrLeave(engine::Engine& engine, engine::Node* dialog, const char* take, const char* leave, const Tap& tap);
  // The bubble of a special customer waiting at its spot whose offer is not taken yet.
  static engine::Node* WaitingBubble(engine::Engine& engine);

  bool mVideos;
  DialogTurns& mTurns;
  engine::Handle<engine::Node> mAskedIn;
  double mAskedAt = 0;
};
