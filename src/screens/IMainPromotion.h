#pragma once
// The hot-sale promotion as the main panel sees it (PromotionManager and the promotion
// dialog's end). The default keeps the pot here, with no dialog, so the panel's countdown
// and flights work before the promotion feature is installed.

#include <cstdint>

#include "base/Decimal.h"

class IMainPromotion {
 public:
  static constexpr int64_t TIME_PROMOTION = 20;

  virtual ~IMainPromotion() = default;

  // A rush is running (set by the panel from "MSG_PROMOTION"). The default opens a fresh
  // 20 s pot when a rush starts, as the promotion's start does.
  virtual bool IsPromotioning() { return isPromotioning; }
  virtual void SetPromotioning(bool on) {
    isPromotioning = on;
    if (!on) return;
    isPromotionOpen = true;
    reward = base::Decimal();
    revenue = 0;
    proTime = TIME_PROMOTION;
  }
  // A pot is open, from its start until it is dismissed.
  virtual bool IsPromotionOpen() { return isPromotionOpen; }
  // Hearts needed for the next rush: 5 before the first, 20 afterwards.
  virtual int32_t GetMaxNum(int32_t promotionCount) { return promotionCount <= 0 ? 5 : 20; }

  // Collections while a rush runs go into the pot.
  virtual void SetReward(const base::Decimal& amount, int32_t /*id*/, int32_t /*type*/) { reward = reward + amount; }
  virtual void SetRevenue(int32_t gold) { revenue += gold; }
  virtual base::Decimal Reward() { return reward; }

  // Seconds left of the rush; the panel counts them down.
  virtual int64_t ProTime() { return proTime; }
  virtual void SetProTime(int64_t seconds) { proTime = seconds; }

  // The countdown reached 0: the promotion dialog shows its result.
  virtual void EndPromotion() { isPromotionOpen = false; }

 protected:
  bool isPromotioning = false;
  bool isPromotionOpen = false;
  base::Decimal reward{};
  int64_t revenue = 0;
  int64_t proTime = TIME_PROMOTION;
};
