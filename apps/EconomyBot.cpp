#include "EconomyBot.h"

#include <algorithm>
#include <vector>

#include "HeadlessTap.h"
#include "ProgressionBot.h"
#include "data/ProfileManager.h"
#include "data/TaskTable.h"
#include "data/records/DataManager.h"
#include "engine/Button.h"
#include "engine/PointerEvent.h"
#include "framework/ComponentEx.h"
#include "framework/DialogMgr.h"
#include "framework/PanelMgr.h"
#include "progression/SignInContral.h"
#include "progression/TaskManager.h"
#include "screens/MainDialogs.h"
#include "street/AIMgr.h"
#include "street/Customer.h"
#include "street/ReceptionData.h"
#include "street/Shop.h"
#include "street/ShopControl.h"

namespace {

// Rough worth of the street's parts in gold a minute, for choosing what to buy: a stall's
// two seats serve a customer every few seconds, a desk revenue point pays a third every 15 s.
constexpr double kStallServing = 60;
constexpr double kDeskPerRevenuePoint = 4.0 / 3.0;
constexpr double kDeskCap = 2;

bool OnMainPanel() {
  PanelBase* shown = PanelMgr::Instance()->current();
  return shown && shown->type() == PanelName::PanelMain;
}

}  // namespace

double EconomyBot::IncomeGain(const StoreItem& item) {
  const std::optional<StoreRow> target = item.Target();
  if (!target) return 0;
  const std::optional<StoreRow> now = item.Bought() ? item.ShownRow() : std::nullopt;
  const double revenueUp = target->Revenue - (now ? now->Revenue : 0);
  switch (item.kind) {
    case StoreKind::Shop: return (item.Bought() ? 0 : kStallServing) + revenueUp * kDeskPerRevenuePoint;
    case StoreKind::Adornment: return revenueUp * kDeskPerRevenuePoint;
    case StoreKind::Staff: {
      // Cooking takes (1 - level / 10) of the dish time: one level more serves this much faster.
      const double before = std::max(0.05, 1 - item.Level() / 10.0), after = std::max(0.05, 1 - (item.Level() + 1) / 10.0);
      return kStallServing * (before / after - 1) / 2;
    }
    case StoreKind::Dishes: return target->Revenue * 0.5;
    case StoreKind::Reception: return kDeskCap;
  }
  return 0;
}

std::optional<StoreItem> EconomyBot::BestPurchase(int64_t gold) {
  std::vector<StoreItem> items{{StoreKind::Reception, 1}};
  for (int n = 1; n <= 5; ++n) {
    items.push_back({StoreKind::Shop, n});
    items.push_back({StoreKind::Adornment, n});
    if (StoreItem{StoreKind::Shop, n}.Bought()) items.push_back({StoreKind::Staff, n});
  }
  // Dishes open in order: the next one after the bought ones, and upgrades of bought ones.
  const std::vector<int32_t> dishes = DataManager::Instance()->DishesList();
  int bought = 0;
  for (int32_t level : dishes) bought += level > 0;
  for (int n = 1; n <= static_cast<int>(dishes.size()) && n <= bought + 1; ++n) items.push_back({StoreKind::Dishes, n});

  std::optional<StoreItem> best;
  double bestScore = 0;
  for (const StoreItem& item : items) {
    const std::optional<StoreRow> target = item.Target();
    if (!target || target->Price > gold) continue;
    const double score = IncomeGain(item) / std::max(1, target->Price);
    if (!best || score > bestScore) {
      best = item;
      bestScore = score;
    }
  }
  return best;
}

std::optional<StoreItem> EconomyBot::GuidePurchase() {
  if (!TaskManager::HasInstance()) return std::nullopt;
  const TaskTable* task = TaskManager::Instance()->CurrentGuideTask();
  if (!task || TaskManager::Instance()->GuideProgress(*task) >= task->TargetValue) return std::nullopt;
  std::optional<StoreItem> item;
  switch (task->Type) {
    case TaskTable::TASK_SHOP_UNLOCK:
    case TaskTable::TASK_SHOP_UPGRADE: item = StoreItem{StoreKind::Shop, task->Target}; break;
    case TaskTable::TASK_ADORNMENT_UNLOCK:
    case TaskTable::TASK_ADORNMENT_UPGRADE: item = StoreItem{StoreKind::Adornment, task->Target}; break;
    case TaskTable::TASK_DISHES_UNLOCK:
    case TaskTable::TASK_DISHES_UPGRADE: item = StoreItem{StoreKind::Dishes, task->Target}; break;
    case TaskTable::TASK_STAFF_UPGRADE: item = StoreItem{StoreKind::Staff, task->Target}; break;
    case TaskTable::TASK_RECEPTION_UPGRADE: item = StoreItem{StoreKind::Reception, 1}; break;
    default: return std::nullopt;
  }
  if (item->kind == StoreKind::Staff && !StoreItem{StoreKind::Shop, item->type}.Bought()) return std::nullopt;
  if (item->kind == StoreKind::Dishes) {
    int bought = 0;
    for (int32_t level : DataManager::Instance()->DishesList()) bought += level > 0;
    if (item->type > bought + 1) return std::nullopt;
  }
  if (!item->Target()) return std::nullopt;
  return item;
}

void EconomyBot::TrackEarnings() {
  const int64_t gold = DataManager::Instance()->Gold();
  if (mLastGold && gold > *mLastGold) mEarned += static_cast<double>(gold - *mLastGold);
  mLastGold = gold;
  const double now = mEngine.time();
  if (mEarnedAt.empty() || now - mEarnedAt.back().first >= 60) mEarnedAt.emplace_back(now, mEarned);
  while (mEarnedAt.size() > 2 && now - mEarnedAt[1].first >= kSavingMinutes * 60) mEarnedAt.pop_front();
}

double EconomyBot::EarnedInLast(double minutes) const {
  const double since = mEngine.time() - minutes * 60;
  for (const auto& [at, earned] : mEarnedAt)
    if (at >= since) return mEarned - earned;
  return 0;
}

void EconomyBot::Tick() {
  if (mEngine.time() < mNext) return;
  mNext = mEngine.time() + kInterval;
  if (mStyle != Style::Idle) TrackEarnings();
  if (!OnMainPanel() || !DataManager::Instance()->IsGuide() || ProgressionBot::GuideCoversStreet()) return;
  if (FinishPending()) return;
  if (!mTurns.MayOpen(DialogTurns::Player::Economy)) return;
  if (!Think()) mTurns.Release(DialogTurns::Player::Economy);
}

bool EconomyBot::FinishPending() {
  constexpr auto kMe = DialogTurns::Player::Economy;
  DialogBase* top = DialogTurns::Top();
  if (mPending) {
    Pending p = *mPending;
    if (top && top->type() == p.dialog) {
      mPending.reset();
      mTurns.Adopt(kMe);
      if (engine::Node* button = ComponentEx::SeachTrs(top->node(), p.button)) TapNode(*button);
      // A video button leaves the dialog open until the video grants its reward.
      return true;
    }
    if (DialogMgr::Instance()->IsShowDialog(p.dialog)) return true;  // under another dialog: wait
    if (mEngine.time() - p.since < 3) return true;  // still opening
    mPending.reset();
  }
  if (!DialogTurns::AnyOpen()) {
    mLeftover.Reset();
    return false;
  }
  // A dialog is up that the bot did not just open. Another player's is theirs; the gold video
  // that the "not enough gold" tip opens is taken by a player who watches videos and closed
  // by one who does not.
  if (!top || !mTurns.Adopt(kMe) || mStyle == Style::Idle) return true;
  if (top->type() == DialogName::DialogInvestment) {
    if (videos()) {
      ++mInvestments;
      Open(DialogName::DialogInvestment, "Btn_RvReward", {});
    } else if (engine::Node* close = ComponentEx::SeachTrs(top->node(), "Btn_Close")) {
      TapNode(*close);
    }
    return true;
  }
  if (mLeftover.Get() != top) {
    mLeftover = top;
    mLeftoverSince = mEngine.time();
  }
  if (mEngine.time() - mLeftoverSince < DialogTurns::kPatience) return true;
  if (engine::Node* close = ComponentEx::SeachTrs(top->node(), "Btn_Close")) TapNode(*close);
  else top->Close();
  mLeftover.Reset();
  return true;
}

void EconomyBot::Open(DialogName dialog, const std::string& button, const MsgArgs& args) {
  if (!DialogMgr::Instance()->IsShowDialog(dialog)) MainDialogs::Open(dialog, args);
  mPending = Pending{dialog, button, mEngine.time()};
}

bool EconomyBot::Think() {
  if (mStyle == Style::Idle) {
    if (mDeskDone || !CollectDesk(false)) return false;
    mDeskDone = true;
    return true;
  }
  if (videos() && CleanADirtyStall()) return true;
  if (CollectDesk(true)) return true;
  if (Buy()) return true;
  if (TapSolicit()) return true;
  return videos() && UseABoost();
}

bool EconomyBot::TapSolicit() {
  // The main panel's solicit button brings one customer per use while it has uses (one
  // regained every three minutes); with none left it opens the solicit video dialog, which
  // UseABoost handles.
  if (ProfileManager::Instance()->SolicitCustomerNum() <= 0) return false;
  engine::Node* button = mEngine.scene().FindNode("Btn_Lk");
  if (!button || !button->ActiveInHierarchy()) return false;
  TapNode(*button);
  return false;  // no dialog opens: the bot's turn of the screen is not taken
}

bool EconomyBot::CleanADirtyStall() {
  if (!ShopControl::HasInstance()) return false;
  for (int n = 1; n <= 5; ++n) {
    Shop* shop = ShopControl::Instance()->GetShop(n);
    if (!shop || shop->NowShopState != ShopState::Dirty || shop->LeftCustomer.IsAlive() || shop->RightCustomer.IsAlive())
      continue;
    // The tap a player makes on the stall opens the clear-table dialog.
    TapNode(*shop->node());
    mPending = Pending{DialogName::DialogClearTable, "Btn_Clear", mEngine.time()};
    return true;
  }
  return false;
}

bool EconomyBot::CollectDesk(bool onlyNearCap) {
  const int32_t total = ReceptionData::GetTimeReward();
  if (total < 1) return false;
  if (onlyNearCap && (ReceptionData::RewardMax <= 0 || total < kDeskNearCap * ReceptionData::RewardMax)) return false;
  engine::Node* desk = mEngine.scene().FindNode("ReceptionMap");
  if (!desk) return false;
  ++mDeskCollections;
  TapNode(*desk);
  mPending = Pending{DialogName::DialogReception, videos() ? "Btn_RvReward" : "Btn_Reward", mEngine.time()};
  return true;
}

bool EconomyBot::Buy() {
  const int64_t gold = DataManager::Instance()->Gold();
  std::optional<StoreItem> item;
  // A keen player saves up for what the guide task asks once it is within reach: the gold
  // still missing is no more than the street earned in the last kSavingMinutes.
  if (const std::optional<StoreItem> goal = GuidePurchase()) {
    const int price = goal->Target()->Price;
    if (price <= gold) item = goal;
    else if (static_cast<double>(price - gold) <= EarnedInLast(kSavingMinutes)) return false;
  }
  if (!item) item = BestPurchase(gold);
  if (!item) return false;
  const DialogName dialog = item->kind == StoreKind::Staff    ? DialogName::DialogStaff
                            : item->kind == StoreKind::Dishes ? DialogName::DialogDishes
                                                              : DialogName::DialogAdornmentUp;
  Open(dialog, dialog == DialogName::DialogAdornmentUp ? "Btn_Buy" : "Btn_DownLeveUp", MsgArgs{*item});
  return true;
}

bool EconomyBot::UseABoost() {
  auto* data = DataManager::Instance();
  auto* profile = ProfileManager::Instance();
  if (data->TodayRevenueDoubleCount() > 0 && profile->RevenueDoubleTime() <= 0) {
    Open(DialogName::DialogRevenueDouble, "Btn_AddCustomer", {});
    return true;
  }
  // The automatic service also makes the day's check-in (its fifth use of a day): a player
  // who watches videos uses it five times a day while it still runs, then when it runs out.
  const bool checkInDue = SignInContral::Instance()->TodayAutoMatic < SignInContral::kUsesPerCheckIn;
  if (data->TodayAutomaticServiceCount() > 0 && (profile->AutomaticServiceTime() <= 0 || checkInDue)) {
    Open(DialogName::DialogAutoService, "Btn_AddCustomer", {});
    return true;
  }
  if (data->TodayCollectCount() > 0 && AIMgr::HasInstance() && AIMgr::Instance()->CustomerCache <= 0 &&
      ShopControl::HasInstance() && ShopControl::Instance()->GetPosName()) {
    Open(DialogName::DialogSolicitCustomer, "Btn_AddCustomer", {});
    return true;
  }
  return false;
}

void EconomyBot::TapNode(engine::Node& node) { PostTap(mEngine, node, TapEvents::DownThenClick); }
