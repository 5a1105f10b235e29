#pragma once
// Which headless player has the screen. A person deals with one dialog at a time; the scripted
// players (guide and tasks, economy, special customers, cash-out) share one screen, so they
// take turns:
// - a player takes the turn (MayOpen) before the tap that opens a dialog, and only when no
//   dialog is open; nobody else opens one while the turn is held;
// - a player that finds a dialog of its own kind on top (one the game opened by itself, like
//   the street level's congratulation, or one left by another player) adopts it and the turn;
// - the turn is free again when its holder gives it back, or once no dialog has been open
//   for kSettle seconds (its dialog closed, or its tap opened nothing);
// - when the turn is free the player that has waited longest goes first, so a player that
//   acts every second cannot keep the others off the screen;
// - a dialog that stays on top kPatience seconds while nobody who handles its kind holds the
//   turn (a notice, or a kind no playing player handles) is closed as a person would close
//   it, and so is one its own player has left up for kStuck seconds. The novice guide's
//   dialog is never closed, and a player that taps nothing (idle) closes nothing.
//
// DialogMgr::current() is the dialog shown last; it is empty once that one closes even while
// others stay open, so the players read the top dialog here instead.

#include <map>

#include "engine/Engine.h"
#include "framework/DialogBase.h"
#include "framework/DialogName.h"

class DialogTurns {
 public:
  enum class Player { None, Progression, Economy, Special, CashOut };
  static constexpr double kSettle = 3;
  static constexpr double kPatience = 20;
  static constexpr double kStuck = 90;
  // A player that has not asked for this long is no longer waiting.
  static constexpr double kForgetWaiter = 2.5;

  DialogTurns(engine::Engine& engine, bool closesDialogs) : mEngine(engine), mClosesDialogs(closesDialogs) {}

  // The open dialog shown last that is not closing, else any open one; null when none is open.
  static DialogBase* Top();
  static bool AnyOpen();
  // The player that handles dialogs of this kind; None for notices nobody handles.
  static Player HandlerOf(DialogName dialog);

  // `who` may open a dialog now: no dialog is open, the turn is free (or its own) and no
  // other player has waited longer. Takes the turn; a refused player is counted as waiting.
  bool MayOpen(Player who);
  // `who` handles the dialog on top, which is of its kind: the turn becomes its own. False
  // when the top dialog is not of `who`'s kind.
  bool Adopt(Player who);
  // `who` is done: the turn is free when it was its own.
  void Release(Player who);
  Player holder() const { return mHolder; }

  // Once per fixed step, before the players act.
  void Tick();

 private:
  bool Free(Player who) const;
  void CloseTop(DialogBase& top);

  engine::Engine& mEngine;
  bool mClosesDialogs;
  Player mHolder = Player::None;
  double mBusySince = 0;  // when the holder took the turn, or a dialog was last seen open
  std::map<Player, std::pair<double, double>> mWaiting;  // first and last refused ask
  engine::Handle<DialogBase> mWatched;  // the top dialog, and since when it is on top
  double mWatchedSince = 0;
};
