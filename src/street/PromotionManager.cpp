/*
 * Keeps the pot of one hot sale and writes its start and end to the player state. GoPromotion must
 * come before any SetReward or SetRevenue, because it empties the pot.
 */
#include "street/PromotionManager.h"

#include "street/StreetHooks.h"

namespace {
IStreetState& State() { return StreetHooks::Instance()->State(); }
}  // namespace

// Follows the countdown flag, not the open pot, so it can be false while the result is shown.
bool StreetHooks::IsPromotion() { return PromotionManager::Instance()->isPromotioning; }

int32_t PromotionManager::GetMaxNum() const { return State().PromotionCount() <= 0 ? kFirstHearts : kLaterHearts; }

void PromotionManager::GoPromotion() {
  State().SetDirtyBlocked(true);
  isPromotionOpen = true;
  m_ProTime = TIME_PROMOTION;
  reward = base::Decimal();
  revenue = 0;
  aiNum = 0;
  redId = 0;
  redType = 0;
  potPaid = false;
}

void PromotionManager::SetReward(const base::Decimal& amount, int32_t id, int32_t type) {
  reward += amount;
  aiNum += 1;
  redId = id;
  redType = type;
}

void PromotionManager::SetRevenue(int32_t gold) { revenue += gold; }

void PromotionManager::EndPromotion() {
  isPromotionOpen = false;
  IStreetState& state = State();
  state.SetDirtyBlocked(false);
  state.SetredHeartNow(0);
  // Raising the count from 0 to 1 moves GetMaxNum from 5 to 20.
  state.SetPromotionCount(state.PromotionCount() + 1);
}
