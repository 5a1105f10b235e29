#pragma once
// What the active headless player does with its cash: it opens the withdrawal dialog from
// the main panel's cash button, binds WeChat the way a player does (the first withdrawal tap
// of an unbound account starts the login, which the desktop host approves at once), and then
// withdraws every tier it has become eligible for, one tap each, closing the success panel
// and the dialog afterwards. It looks again every kRecheck seconds of game time. It opens the
// dialog only on its turn of the screen (DialogTurns) and acts only on its own dialogs when
// they are on top: the withdrawal dialog, the cash-out prompt the street level's reward
// opens (its button leads to the withdrawal dialog) and the come-back-tomorrow notice.

#include <cstdint>
#include <string>
#include <vector>

#include "DialogTurns.h"
#include "engine/Engine.h"

struct CashOutFacts {
  bool bound = false;
  int64_t withdrawals = 0;           // successful withdrawal answers
  std::vector<std::string> amounts;  // their tiers, in order
  int64_t refused = 0;               // failure answers of the server
  // The facts as "name: value" lines.
  std::string Format() const;
};

class CashOutBot {
 public:
  static constexpr double kInterval = 0.5;
  static constexpr double kRecheck = 120;

  CashOutBot(engine::Engine& engine, bool active, DialogTurns& turns) : mEngine(engine), mActive(active), mTurns(turns) {}
  // Once per fixed step.
  void Tick();
  const CashOutFacts& facts() const { return mFacts; }

 private:
  bool Click(const char* dialog, const char* button);
  // The position of the first tier the player may withdraw now; -1: none.
  int EligibleTier() const;
  void Step();

  engine::Engine& mEngine;
  bool mActive;
  DialogTurns& mTurns;
  double mNext = 0;
  double mNextLook = 30;  // the first look a while after the start
  int mPhase = 0;  // 0 no dialog, 1 dialog opened, 2 request sent, 3 login started
  std::size_t mPendingTier = 0;
  std::string mPendingAmount;
  CashOutFacts mFacts;
};
