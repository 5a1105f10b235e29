// Purchases in the store as a player makes them, against the embedded server: the buy dialog
// opened from the store or the street, the button tapped, gold paid, the red envelope claimed
// from the server with the target row's reward, and the state kept across a restart.

#include <vector>

#include "EconomyFixture.h"
#include "data/DishesTableMgr.h"
#include "data/ShopTableMgr.h"
#include "engine/RecyclingListView.h"
#include "framework/LogicTips.h"
#include "framework/StandIns.h"
#include "framework/ViewRegistry.h"
#include "framework/MsgDispatcher.h"
#include "framework/MsgNameDefine.h"
#include "framework/MsgReward.h"
#include "screens/DialogAdornmentUp.h"
#include "screens/DialogDishes.h"
#include "screens/DialogStore.h"
#include "screens/MainDialogs.h"
#include "street/ShopClick.h"
#include "street/ShopControl.h"

namespace economytest {
namespace {

// Writes down the red envelopes the purchases send.
class RewardListener : public IMsgReceiver {
 public:
  // The callback captures this listener's address, so the object has to stay where it was built
  // while messages arrive. Build it before the purchase under test, or the envelope goes
  // unrecorded.
  RewardListener() {
    RegisterMsg(MsgNameDefine::REFRESH_REWARD, MsgCallback([this](const MsgArgs& a) { rewards.push_back(a[0].As<MsgReward>()); }));
  }
  // Kept in order of arrival. Tests assert the size before they index it, as a refused purchase
  // leaves it empty.
  std::vector<MsgReward> rewards;
};

class StoreTest : public EconomyTest {
 protected:
  // Settles before returning, so that whatever the new balance sets off is not mixed with the
  // effects of the purchase that follows.
  void SetGold(int64_t gold) {
    DataManager::Instance()->SetGold(gold);
    Settle();
  }
  // Opens the buy dialog directly, without a tap in the store or the street. The step between
  // opening and lookup gives the dialog time to come up, and callers check the result for null
  // before using it.
  DialogAdornmentUp* OpenBuy(StoreItem item) {
    MainDialogs::Open(DialogName::DialogAdornmentUp, MsgArgs{item});
    Step();
    return Dialog<DialogAdornmentUp>(DialogName::DialogAdornmentUp);
  }
};

TEST_F(StoreTest, EveryEconomyDialogIsTheRealOneNotAStandIn) {
  for (DialogName name : {DialogName::DialogStore, DialogName::DialogAdornmentUp, DialogName::DialogStaff,
                          DialogName::DialogDishes, DialogName::DialogSolicitCustomer, DialogName::DialogAutoService,
                          DialogName::DialogRevenueDouble, DialogName::DialogClearTable, DialogName::DialogInvestment,
                          DialogName::DialogReception}) {
    EXPECT_TRUE(ViewRegistry::HasDialog(name)) << DialogNameText(name);
    EXPECT_FALSE(StandIns::Has("dialog " + DialogNameText(name))) << DialogNameText(name);
  }
}

TEST_F(StoreTest, BuyingStall3HiresItsStaffPaysLevel1AndClaimsItsReward) {
  const ShopTable* row = ShopTableMgr::Instance()->FindByTypeAndLevel(3, 1);
  ASSERT_NE(row, nullptr);
  // The 50 on top of the price must be left at the end, which shows that the price was taken
  // exactly once.
  SetGold(row->Price + 50);
  const base::Decimal cashBefore = DataManager::Instance()->CurMoney();
  RewardListener listener;

  // The stall is locked: a tap on it opens the buy dialog with its level-1 row.
  Shop* stall = ShopControl::Instance()->GetShop(3);
  ASSERT_NE(stall, nullptr);
  stall->node()->GetComponent<ShopClick>()->OnPointerDown({});
  Step();
  auto* dialog = Dialog<DialogAdornmentUp>(DialogName::DialogAdornmentUp);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->itemData()->Id, row->Id);
  Click(dialog->skin(), "Btn_Buy");
  Settle();

  auto* data = DataManager::Instance();
  // The lists count from zero while stalls count from one: index 2 is stall 3, and the value is
  // its level.
  EXPECT_EQ(data->ShopList()[2], 1);
  EXPECT_EQ(data->StaffList()[2], 1) << "a new stall comes with its staff member";
  EXPECT_EQ(data->Gold(), 50);
  ASSERT_EQ(listener.rewards.size(), 1u);
  EXPECT_EQ(listener.rewards[0].ID(), row->Rid);
  EXPECT_EQ(listener.rewards[0].Num(), base::Decimal(static_cast<int64_t>(row->Reward)));
  EXPECT_EQ(listener.rewards[0].LayerOrder(), 400);
  // The envelope carries the raw Reward, but cash grows by a ten-thousandth of it: a Reward of
  // 25000 would add 2.5. The division is done in Decimal because integer division would drop the
  // .5.
  EXPECT_EQ(data->CurMoney(), cashBefore + base::Decimal(static_cast<int64_t>(row->Reward)) / base::Decimal(10000))
      << "the server granted the envelope";
  EXPECT_FALSE(IsOpen(DialogName::DialogAdornmentUp)) << "the dialog closes after the purchase";
  EXPECT_NE(stall->ste, nullptr) << "the stall reloaded its level";
  EXPECT_GE(stall->GetTable(), 0) << "and offers seats";

  StartGame();
  // Goes through Instance() again instead of data, so the check does not rest on a pointer taken
  // before the restart.
  EXPECT_EQ(DataManager::Instance()->ShopList()[2], 1) << "stored on the server";
  EXPECT_EQ(DataManager::Instance()->Gold(), 50);
}

TEST_F(StoreTest, UpgradingStall2From4To5GrantsTheLevel5RewardAndRid) {
  // Stall 2 is owned at level 4. This is set before the dialog opens, because the dialog picks its
  // row by the owned level.
  DataManager::Instance()->SetShopList({1, 4, 0, 0, 0});
  const ShopTable* five = ShopTableMgr::Instance()->FindByTypeAndLevel(2, 5);
  ASSERT_NE(five, nullptr);
  // Exactly the price: a balance equal to the cost has to be enough and ends at 0.
  SetGold(five->Price);
  RewardListener listener;
  DialogAdornmentUp* dialog = OpenBuy({StoreKind::Shop, 2});
  ASSERT_NE(dialog, nullptr);
  // An owned stall is shown with its current row, level 4, while price, Rid and reward come from
  // the target row, level 5. A stall at level 0 is shown with the level-1 row it is about to buy.
  EXPECT_EQ(dialog->itemData()->Level, 4);
  Click(dialog->skin(), "Btn_Buy");
  Settle();
  EXPECT_EQ(DataManager::Instance()->ShopList()[1], 5);
  EXPECT_EQ(DataManager::Instance()->Gold(), 0);
  ASSERT_EQ(listener.rewards.size(), 1u);
  EXPECT_EQ(listener.rewards[0].ID(), five->Rid);
  EXPECT_EQ(listener.rewards[0].Num(), base::Decimal(static_cast<int64_t>(five->Reward)));
}

TEST_F(StoreTest, TooLittleGoldChangesNothingAndOffersTheGoldVideo) {
  SetGold(10);
  RewardListener listener;
  DialogAdornmentUp* dialog = OpenBuy({StoreKind::Shop, 3});
  ASSERT_NE(dialog, nullptr);
  Click(dialog->skin(), "Btn_Buy");
  Step();
  // The tip is counted after one step, before settling; the gold video it leads to is checked once
  // everything has settled.
  EXPECT_EQ(TipsShown(LogicTips::kNoGoldTip), 1);
  Settle();
  EXPECT_EQ(DataManager::Instance()->ShopList()[2], 0);
  EXPECT_EQ(DataManager::Instance()->Gold(), 10);
  EXPECT_TRUE(listener.rewards.empty());
  EXPECT_TRUE(IsOpen(DialogName::DialogInvestment)) << "the tip opens the gold video";
}

TEST_F(StoreTest, TheTopLevelHasNoPurchase) {
  DataManager::Instance()->SetShopList({10, 0, 0, 0, 0});
  // Gold is plentiful, so the refusal can only come from there being no row to buy above level 10.
  SetGold(1000000000);
  DialogAdornmentUp* dialog = OpenBuy({StoreKind::Shop, 1});
  ASSERT_NE(dialog, nullptr);
  engine::Node* label = ComponentEx::SeachTrs(dialog->skin(), "Text_Btn");
  // The label has to exist and be inactive. Without this check a missing node could not be told
  // from a hidden one.
  ASSERT_NE(label, nullptr);
  EXPECT_FALSE(label->activeSelf()) << "the max picture instead of a label";
  // Calls Buy() directly, because its return value gives the reason for the refusal, which a tap
  // would not hand back.
  EXPECT_EQ(dialog->Buy(), StorePurchase::Result::NoTarget);
  Settle();
  EXPECT_EQ(DataManager::Instance()->Gold(), 1000000000);
}

TEST_F(StoreTest, StaffOfAStallNotBoughtCannotBeRaised) {
  SetGold(1000000);
  // Staff member 4 depends on stall 4, which is not bought here. With 1000000 gold at hand, the
  // stall is what blocks the raise.
  MainDialogs::Open(DialogName::DialogStaff, MsgArgs{StoreItem{StoreKind::Staff, 4}});
  Step();
  auto* dialog = Dialog<DialogPurchaseBase>(DialogName::DialogStaff);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Buy(), StorePurchase::Result::StallNotBought);
  Step();
  EXPECT_EQ(TipsShown(StorePurchase::kStallFirstTip), 1);
  Settle();
  EXPECT_EQ(DataManager::Instance()->StaffList()[3], 0);
}

TEST_F(StoreTest, ADishWhosePredecessorIsNotBoughtIsLockedAndTheNextOneCanBeBought) {
  // Dishes 1 to 3 are owned. Dish 4 can be bought because dish 3 is at 1, and dish 5 is locked
  // because dish 4 is at 0.
  DataManager::Instance()->SetDishesList({1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  SetGold(1000000);
  MainDialogs::Open(DialogName::DialogStore);
  Step();
  auto* store = Dialog<DialogStore>(DialogName::DialogStore);
  ASSERT_NE(store, nullptr);
  Click(store->skin(), "Btn_Dishes");
  Step();
  // Stops the test if the tab did not change, since the row and card checks below only make sense
  // on the dishes list.
  ASSERT_EQ(store->TabIdx, DialogStore::TAB_DISHES);
  EXPECT_TRUE(store->DishLocked(5));
  EXPECT_FALSE(store->DishLocked(4));
  engine::RecyclingListView* list = store->List(DialogStore::TAB_DISHES);
  ASSERT_NE(list, nullptr);
  // A row holds three dishes: dish d sits in row (d - 1) / 3 at card (d - 1) % 3, so dish 5 is
  // Card1 of row 1.
  engine::Node* row = list->RowAt(1);  // dishes 4, 5, 6
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(ComponentEx::SeachTrs(row, "Card1")->Find("Lock")->activeSelf()) << "dish 5 shows the lock";
  EXPECT_FALSE(ComponentEx::SeachTrs(row, "Card0")->Find("Lock")->activeSelf());

  Click(row, "Btn_Card1");
  Step();
  EXPECT_EQ(TipsShown(DialogStore::kLockedTip), 1);
  EXPECT_FALSE(IsOpen(DialogName::DialogDishes));
  // The tap on the neighbouring card also proves that the row takes taps, so the locked card
  // opened no dialog because of its lock.
  Click(row, "Btn_Card0");
  Step();
  auto* dish = Dialog<DialogDishes>(DialogName::DialogDishes);
  ASSERT_NE(dish, nullptr);
  EXPECT_EQ(dish->item()->type, 4);
  Click(dish->skin(), "Btn_DownLeveUp");
  Settle();
  EXPECT_EQ(DataManager::Instance()->DishesList()[3], 1);
  // The store was not reopened: it is the same dialog as before, and dish 5 is free because index
  // 3 is now 1.
  EXPECT_FALSE(store->DishLocked(5)) << "the store reloaded on the refresh message";
}

TEST_F(StoreTest, SevenDishesMakeThreeRowsTheLastWithOneCard) {
  MainDialogs::Open(DialogName::DialogStore);
  Step();
  auto* store = Dialog<DialogStore>(DialogName::DialogStore);
  ASSERT_NE(store, nullptr);
  store->SwitchTab(DialogStore::TAB_DISHES);
  // Cuts the data to a count that three does not divide, so that the last row is only partly
  // filled.
  store->DishesDataList.resize(7);
  engine::RecyclingListView* list = store->List(DialogStore::TAB_DISHES);
  // The list counts rows, not dishes: 7 dishes split into 3 + 3 + 1, which makes 3 rows.
  list->SetItemCount(DialogStore::DishRows(7));
  EXPECT_EQ(DialogStore::DishRows(7), 3);
  // Rows are recycled, so the last one is scrolled into view before its node is asked for.
  list->ScrollIntoView(2);
  engine::Node* last = list->RowAt(2);
  ASSERT_NE(last, nullptr);
  EXPECT_TRUE(ComponentEx::SeachTrs(last, "Card0")->activeSelf());
  // Cards past the last dish have to be switched off, because a recycled row may have shown three
  // dishes before.
  EXPECT_FALSE(ComponentEx::SeachTrs(last, "Card1")->activeSelf());
  EXPECT_FALSE(ComponentEx::SeachTrs(last, "Card2")->activeSelf());
}

TEST_F(StoreTest, TheStoreKeepsItsScrollPositionWhenAPurchaseRefreshesIt) {
  SetGold(1000000);
  MainDialogs::Open(DialogName::DialogStore);
  Step();
  auto* store = Dialog<DialogStore>(DialogName::DialogStore);
  ASSERT_NE(store, nullptr);
  engine::RecyclingListView* list = store->List(DialogStore::TAB_SHOP);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->itemCount(), 11);
  EXPECT_LT(list->poolSize(), 11) << "rows are recycled";
  list->ScrollIntoView(9);  // ornament 4
  const float offset = list->scrollOffset();
  // With an offset of 0 the comparison after the purchase would also pass for a list that had
  // jumped back to the top.
  ASSERT_GT(offset, 0);
  Click(list->RowAt(9), "Btn_Item");
  Step();
  auto* dialog = Dialog<DialogAdornmentUp>(DialogName::DialogAdornmentUp);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->item()->kind, StoreKind::Adornment);
  EXPECT_EQ(dialog->item()->type, 4);
  Click(dialog->skin(), "Btn_Buy");
  Settle();
  EXPECT_EQ(DataManager::Instance()->AdornmentList()[3], 1);
  EXPECT_FLOAT_EQ(list->scrollOffset(), offset);
  EXPECT_TRUE(store->RedDot(DialogStore::TAB_SHOP));
}

}  // namespace
}  // namespace economytest
