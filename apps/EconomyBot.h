#pragma once
// What a headless player does with the economy, through the dialogs a person would use.
//   active: cleans every dirty stall through the clear-table dialog and its video, buys the
//           purchase that raises income most per gold whenever it can afford it (but saves
//           up for the item the current guide task asks for once the gold still missing is no
//           more than the street earned in the last kSavingMinutes), taps the main panel's
//           solicit button while it has uses, uses the
//           three daily boosts while today's counts last (the automatic service five times
//           a day even while it runs: that is the day's check-in), and collects the reception desk
//           when it is near its cap (doubled through its video);
//   casual: the same purchases, solicit taps and desk collections, but never a video: a
//           dirty stall stays dirty and the other stalls go on serving;
//   idle:   collects the desk once per session and taps nothing else.
// It acts once a second of game time, while the main panel is up and the novice guide is
// over, taking its turn of the screen from DialogTurns before it opens a dialog; a dialog it
// opened gets its button tapped at the next look, and one of its dialogs left up after that
// (a video not granted, a refusal) is closed after DialogTurns::kPatience.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>

#include "DialogTurns.h"
#include "engine/Engine.h"
#include "framework/DialogName.h"
#include "framework/MsgArgs.h"
#include "screens/StoreItem.h"

class EconomyBot {
 public:
  enum class Style { Idle, Casual, Active };
  static constexpr double kInterval = 1.0;
  // The desk is collected once its total is at least this share of its cap.
  static constexpr double kDeskNearCap = 0.9;
  // A guide task's item is worth saving for when the gold still missing is no more than what
  // the street earned in this many minutes.
  static constexpr double kSavingMinutes = 10;

  EconomyBot(engine::Engine& engine, Style style, DialogTurns& turns) : mEngine(engine), mStyle(style), mTurns(turns) {}

  void Tick();

  int64_t investmentVideos() const { return mInvestments; }
  int64_t deskCollections() const { return mDeskCollections; }

  // The purchase that raises income most per gold among those affordable with `gold`; none
  // when nothing can be bought.
  static std::optional<StoreItem> BestPurchase(int64_t gold);
  // The estimated income a purchase adds, in gold per minute.
  static double IncomeGain(const StoreItem& item);
  // The purchase the current guide task asks for, while its item is short of the task's level
  // and can be bought at all (a staff member's stall bought, a dish next in the unlock order).
  static std::optional<StoreItem> GuidePurchase();
  // Gold earned (rises of the balance) over the last `minutes` of game time seen by the bot.
  double EarnedInLast(double minutes) const;

 private:
  struct Pending {
    DialogName dialog = DialogName::None;
    std::string button;
    double since = 0;
  };
  // One action that opens a dialog; false when there was nothing to do.
  bool Think();
  bool FinishPending();
  void Open(DialogName dialog, const std::string& button, const MsgArgs& args);
  bool CleanADirtyStall();
  bool CollectDesk(bool onlyNearCap);
  bool Buy();
  bool UseABoost();
  bool TapSolicit();
  void TrackEarnings();
  void TapNode(engine::Node& node);
  bool videos() const { return mStyle == Style::Active; }

  engine::Engine& mEngine;
  Style mStyle;
  DialogTurns& mTurns;
  double mNext = 0;
  std::optional<Pending> mPending;
  engine::Handle<DialogBase> mLeftover;  // one of its dialogs still up after its button, and since when
  double mLeftoverSince = 0;
  bool mDeskDone = false;  // idle: the one desk collection of the session
  int64_t mInvestments = 0;
  int64_t mDeskCollections = 0;
  // The balance at the last look, and the gold earned so far with the time of each minute's
  // sample (game seconds, earned until then), for the saving rule.
  std::optional<int64_t> mLastGold;
  double mEarned = 0;
  std::deque<std::pair<double, double>> mEarnedAt;
};
