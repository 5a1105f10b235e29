#pragma once
// What the street asks of the hot-sale promotion. The default: no promotion runs.

#include <cstdint>

class IStreetPromotion {
 public:
  virtual ~IStreetPromotion() = default;
  virtual bool IsPromotioning() { return false; }
  // Hearts needed for the next promotion: 5 before the first, 20 afterwards.
  virtual int32_t GetMaxNum(int32_t promotionCount) { return promotionCount <= 0 ? 5 : 20; }
};
