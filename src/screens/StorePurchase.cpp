/*
 * Runs a purchase as a chain in which each step can end it: find the target row, check stall and
 * gold, change the player state, then pay and announce. Buy copies the target row at the start and
 * hands it to PayAndReward, while ChangeState and SendRefreshes work from the item's kind and
 * number. The item holds no level of its own, so the order of the steps decides which level each
 * of them sees. Gold and levels live in DataManager; the rest of the game learns of the purchase
 * through messages sent once the state has changed.
 */
#include "screens/StorePurchase.h"

#include "base/Decimal.h"
#include "data/records/DataManager.h"
#include "framework/LogicTips.h"
#include "framework/MsgNameDefine.h"
#include "framework/MsgReward.h"
#include "screens/EconomyUi.h"
#include "street/ReceptionControl.h"

StorePurchase::Result StorePurchase::Buy(const StoreItem& item, base::Vec3 from, std::optional<StoreRow>* bought) const {
  // Kept as a copy because the target moves with the level: for a stall at level 3 it is the row
  // of level 4, and asking again after ChangeState would give level 5 and charge its price.
  const std::optional<StoreRow> target = item.Target();
  if (!target) return Result::NoTarget;
  auto* data = DataManager::Instance();
  // Staff and stalls share their numbers, so staff member 3 needs stall 3 at level 1 or higher.
  if (item.kind == StoreKind::Staff && !StoreItem{StoreKind::Shop, item.type}.Bought()) {
    EconomyUi::Tip(kStallFirstTip);
    return Result::StallNotBought;
  }
  // Gold equal to the price is enough: 500 against a price of 500 goes through and leaves 0.
  if (data->Gold() < target->Price) {
    EconomyUi::Tip(LogicTips::kNoGoldTip);
    return Result::NoGold;
  }
  EconomyUi::Tip(kBoughtTip);
  // Comes before payment, so a refused upgrade returns with the gold untouched.
  if (!ChangeState(item)) return Result::Refused;
  PayAndReward(*target, from);
  SendRefreshes(item);
  if (bought) *bought = target;
  return Result::Bought;
}

// Whether the item is bought is read once, before any change, and chooses between upgrade and
// unlock. Only upgrades can report a refusal; the unlock branches return true. The desk and staff
// have no unlock branch: the desk starts at level 1 and a staff member arrives with the stall.
bool StorePurchase::ChangeState(const StoreItem& item) const {
  auto* data = DataManager::Instance();
  const bool bought = item.Bought();
  switch (item.kind) {
    case StoreKind::Reception: return data->UpgradeReception();
    case StoreKind::Shop:
      if (bought) return data->UpgradeShop(item.type);
      // A new stall comes with its staff member.
      data->UnlockStaff(item.type);
      data->UnlockShop(item.type);
      return true;
    case StoreKind::Adornment:
      if (bought) return data->UpgradeAdornment(item.type);
      data->UnlockAdornment(item.type);
      return true;
    case StoreKind::Staff: return data->UpgradeStaff(item.type);
    case StoreKind::Dishes:
      if (bought) return data->UpgradeDishes(item.type);
      data->UnlockDishes(item.type);
      return true;
  }
  return false;
}

// Everything here comes from the row fixed before the state change, so event id, price and reward
// belong to the same level.
void StorePurchase::PayAndReward(const StoreRow& target, base::Vec3 from) const {
  switch (target.kind) {
    case StoreKind::Reception: EconomyUi::Track("shopManage_bar_lvup", {{"bar_lv_id", target.Id}}); break;
    case StoreKind::Shop:
      EconomyUi::Track("shopManage_tanwei1_lvup", {{"tanwei_lv_id", target.Id}, {"Report", target.Report}});
      break;
    case StoreKind::Adornment:
      EconomyUi::Track("shopManage_deco1_lvup", {{"deco_lv_id", target.Id}, {"Report", target.Report}});
      break;
    case StoreKind::Staff:
      EconomyUi::Track("shopManage_member1_lvup", {{"member_lv_id", target.Id}, {"Report", target.Report}});
      break;
    case StoreKind::Dishes: EconomyUi::Track("shopManage_snack_get", {{"snack_id", target.Id}}); break;
  }
  auto* data = DataManager::Instance();
  // Written before LESS_REVENUE goes out, so a receiver that reads the gold finds the reduced
  // amount.
  data->SetGold(data->Gold() - target.Price);
  SendMsg(MsgNameDefine::LESS_REVENUE);
  const MsgReward reward(from, base::Decimal(static_cast<int64_t>(target.Reward)), target.Rid, kRewardType, true,
                         kRewardLayerOrder);
  SendMsg(MsgNameDefine::REFRESH_REWARD, MsgArgs{reward});
}

// Must follow ChangeState, since receivers that read the player state should find the new level.
void StorePurchase::SendRefreshes(const StoreItem& item) const {
  const int32_t n = item.type;
  switch (item.kind) {
    case StoreKind::Reception:
      // Level() already gives the new level here: a desk going from 3 to 4 gets icon 4. Without a
      // desk control only the icon is skipped; both messages still go out.
      if (ReceptionControl::HasInstance()) ReceptionControl::Instance()->ReplaceIcon(item.Level());
      SendMsg(MsgNameDefine::MSG_REFRESH_RECEPTION);
      SendMsg(MsgNameDefine::MSG_UPDATE_RECEPTIONDATA);
      break;
    case StoreKind::Shop:
      SendMsg(MsgNameDefine::MSG_REFRESH_SHOP, MsgArgs{n});
      SendMsg(MsgNameDefine::MSG_UPDATE_SHOPDATA, MsgArgs{n});
      SendMsg(MsgNameDefine::MSG_UPDATE_RECEPTIONDATA);
      break;
    case StoreKind::Adornment:
      SendMsg(MsgNameDefine::MSG_REFRESH_ADORNMENT, MsgArgs{n});
      SendMsg(MsgNameDefine::MSG_UPDATE_SCENEADORNMENTS);
      SendMsg(MsgNameDefine::MSG_UPDATE_RECEPTIONDATA);
      break;
    case StoreKind::Staff:
      SendMsg(MsgNameDefine::MSG_REFRESH_STAFF, MsgArgs{n});
      SendMsg(MsgNameDefine::MSG_UPDATE_SHOPSTAFF, MsgArgs{n});
      break;
    case StoreKind::Dishes: SendMsg(MsgNameDefine::MSG_REFRESH_DISHES, MsgArgs{n}); break;
  }
}
