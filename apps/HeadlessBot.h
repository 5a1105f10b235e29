#pragma once
// The scripted player of headless runs. Every kind accepts the user agreement when it is
// shown and follows the novice guide. The active and casual ones also play like a person
// tapping the street every half second: order bubbles, money piles and hearts, through the
// same pointer path a tap takes. What each does with the store, the boosts and the desk is
// EconomyBot's (the casual one never watches a video); the idle one only collects the desk.
// The players that open dialogs take turns of the screen through one DialogTurns, as one
// person deals with one dialog at a time; the street taps open none (a special customer's
// bubble, which opens its offer, is SpecialBot's).

#include <cstdint>
#include <string>

#include "CashOutBot.h"
#include "DialogTurns.h"
#include "ProgressionBot.h"
#include "EconomyBot.h"
#include "SpecialBot.h"
#include "engine/Engine.h"

class HeadlessBot {
 public:
  enum class Kind { Idle, Casual, Active };
  static constexpr double kTapInterval = 0.5;

  HeadlessBot(engine::Engine& engine, Kind kind)
      : mEngine(engine),
        mKind(kind),
        mTurns(engine, kind != Kind::Idle),
        mProgression(engine, kind != Kind::Idle, kind == Kind::Active, mTurns),
        mEconomy(engine, EconomyStyle(kind), mTurns) {}

  // Called once per fixed step.
  void Tick();

  int64_t taps() const { return mTaps; }
  bool acceptedAgreement() const { return mAccepted; }
  const CashOutFacts& cashOut() const { return mCashOut.facts(); }

  static bool ParseKind(const std::string& text, Kind& kind);
  const EconomyBot& economy() const { return mEconomy; }
  static EconomyBot::Style EconomyStyle(Kind kind) {
    return kind == Kind::Active ? EconomyBot::Style::Active : kind == Kind::Casual ? EconomyBot::Style::Casual : EconomyBot::Style::Idle;
  }
  static const char* KindName(Kind kind);

 private:
  void AcceptAgreement();
  void TapStreet();
  void Tap(engine::Node& node);

  engine::Engine& mEngine;
  Kind mKind;
  double mNextTap = 0;
  int64_t mTaps = 0;
  bool mAccepted = false;
  DialogTurns mTurns;
  ProgressionBot mProgression;
  EconomyBot mEconomy;
  CashOutBot mCashOut{mEngine, mKind == Kind::Active, mTurns};
  SpecialBot mSpecial{mKind == Kind::Active, mTurns};
};
