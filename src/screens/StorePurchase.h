#pragma once
// One purchase in the store, as the three purchase dialogs make it:
//   1. the target row (StoreItem::Target); none (top level, no row) -> nothing happens;
//   2. a staff member whose stall is not bought -> tip "请先解锁店铺";
//   3. not enough gold for the target's Price -> tip "金币不足，观看视频获取大量金币" (which
//      opens the gold video dialog) and nothing changes;
//   4. tip "购买成功"; the player state changes (buying a stall also hires its staff member
//      at level 1); an upgrade the state refuses stops here;
//   5. pay and reward: the analytics event of the kind, Gold -= Price, "LESS_REVENUE", and
//      "REFRESH_REWAED" with the target's Reward and Rid (type 2, claimed from the server,
//      layer order 400) flying from `from`;
//   6. the refresh messages of the kind, which the street, the desk and the store react to.

#include <optional>

#include "base/Vec3.h"
#include "framework/MsgRoles.h"
#include "screens/StoreItem.h"

class StorePurchase : public IMsgSender {
 public:
  enum class Result { Bought, NoTarget, StallNotBought, NoGold, Refused };
  static constexpr const char* kBoughtTip = "购买成功";
  static constexpr const char* kStallFirstTip = "请先解锁店铺";
  static constexpr int32_t kRewardType = 2;
  static constexpr int32_t kRewardLayerOrder = 400;

  // Buys the item's target; `bought` receives the row paid for.
  Result Buy(const StoreItem& item, base::Vec3 from, std::optional<StoreRow>* bought = nullptr) const;

 private:
  bool ChangeState(const StoreItem& item) const;
  void PayAndReward(const StoreRow& target, base::Vec3 from) const;
  void SendRefreshes(const StoreItem& item) const;
};
