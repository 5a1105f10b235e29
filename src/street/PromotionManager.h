#pragma once
// The hot sale: a 20-second rush started with collected red hearts. This is its one state:
// the main panel (countdown, flights into the pot, heart gauge), the promotion dialog (start,
// result, payment) and the street (walking and cooking speed, hearts, dirt, served counts)
// all read and change this object, so they cannot disagree about whether a rush runs.
//
// Life cycle: idle -> GoPromotion (pot open, no dirt) -> isPromotioning during the 20 s
// countdown -> result on screen (pot still open) -> EndPromotion (hearts towards the next
// rush back to 0, one more promotion counted).
//
// The player-state values it changes (isDirty, redHeartNow, PromotionCount) go through the
// street's state hook, which start-up binds to the player's records.

#include <cstdint>

#include "base/Decimal.h"
#include "framework/Singleton.h"

class PromotionManager : public Common::Singleton<PromotionManager> {
 public:
  static constexpr int64_t TIME_PROMOTION = 20;
  // Hearts needed: for the first hot sale, and for every later one.
  static constexpr int32_t kFirstHearts = 5;
  static constexpr int32_t kLaterHearts = 20;

  // A rush is running; set from "MSG_PROMOTION" by the main panel.
  bool isPromotioning = false;
  // A pot is open: from GoPromotion until EndPromotion.
  bool isPromotionOpen = false;
  // Red-envelope units (1/10000 yuan) collected into the pot.
  base::Decimal reward{};
  // Gold collected into the pot.
  int32_t revenue = 0;
  // Money piles collected into the pot.
  int32_t aiNum = 0;
  // Server reward id and kind of the last pile collected into the pot.
  int32_t redId = 0;
  int32_t redType = 0;
  // Seconds of the rush left; the main panel counts them down.
  int64_t m_ProTime = TIME_PROMOTION;
  // The last pot went to the player (its video was granted); kept after EndPromotion until
  // the next pot opens, so whoever looks after the dialog closed still knows.
  bool potPaid = false;

  // Hearts needed for the next rush: 5 while no promotion was finished, 20 afterwards.
  int32_t GetMaxNum() const;
  // Opens a fresh pot: no dirt from now on, 20 s on the clock, the pot emptied.
  void GoPromotion();
  // A red envelope collected during the rush.
  void SetReward(const base::Decimal& amount, int32_t id, int32_t type);
  // Gold collected during the rush.
  void SetRevenue(int32_t gold);
  // The result was dismissed (paid or not): dirt again, hearts towards the next rush from 0,
  // one more promotion finished.
  void EndPromotion();
};
