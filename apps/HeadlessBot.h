#pragma once
// The scripted player of headless runs. Both kinds accept the user agreement when it is
// shown. The active one also plays like a person tapping the street every half second: order
// bubbles, money piles and hearts, through the same pointer path a tap takes. The idle one
// only waits.

#include <cstdint>
#include <string>

#include "ProgressionBot.h"
#include "engine/Engine.h"

class HeadlessBot {
 public:
  enum class Kind { Idle, Active };
  static constexpr double kTapInterval = 0.5;

  HeadlessBot(engine::Engine& engine, Kind kind) : mEngine(engine), mKind(kind), mProgression(engine, kind != Kind::Idle, kind == Kind::Active) {}

  // Called once per fixed step.
  void Tick();

  int64_t taps() const { return mTaps; }
  bool acceptedAgreement() const { return mAccepted; }

  static bool ParseKind(const std::string& text, Kind& kind);

 private:
  void AcceptAgreement();
  void TapStreet();
  void Tap(engine::Node& node);

  engine::Engine& mEngine;
  Kind mKind;
  double mNextTap = 0;
  int64_t mTaps = 0;
  bool mAccepted = false;
  ProgressionBot mProgression;
};
