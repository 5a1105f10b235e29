#pragma once
// The store: three tabs of recycling lists, the desk, stalls and ornaments (tab 1), the
// dishes three to a row (tab 2) and the staff (tab 3). A row's button opens the item's
// purchase dialog; red dots on the tabs say where something can be raised. The lists are
// rebuilt from the player state on every tab switch and on the refresh messages a purchase
// sends, keeping their scroll position; a tab switch scrolls to the top. Opening may show an
// interstitial (server setting "guanli_inter", a percentage).
//
// Skin nodes: the tab buttons "Btn_Adornment", "Btn_Dishes", "Btn_Staff", each with a
// "RedDot"; the lists "List_Shop", "List_Dishes", "List_Staff" (RecyclingListView), their row
// templates "UI/Dialog/Item/ShopListViewItem", ".../DishesListViewItem",
// ".../StaffListViewItem"; "Btn_Close".

#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/RecyclingListView.h"
#include "framework/DialogBase.h"
#include "framework/MsgRoles.h"
#include "screens/StoreItem.h"

class DialogStore : public DialogBase, public IMsgReceiver {
  SNACK_VIEW(DialogStore)
 public:
  static constexpr int TAB_SHOP = 1;
  static constexpr int TAB_DISHES = 2;
  static constexpr int TAB_STAFF = 3;
  static constexpr const char* kTabSprite = "Sprites/Store/img_store_tab";
  static constexpr const char* kTabSelectedSprite = "Sprites/Store/img_store_tab_select";
  static constexpr const char* kShopRowPath = "UI/Dialog/Item/ShopListViewItem";
  static constexpr const char* kDishesRowPath = "UI/Dialog/Item/DishesListViewItem";
  static constexpr const char* kStaffRowPath = "UI/Dialog/Item/StaffListViewItem";
  static constexpr const char* kLockedTip = "请先解锁上一级";
  static constexpr int kDishesPerRow = 3;

  int TabIdx = TAB_SHOP;
  // Tab 1: the desk, the five stalls, the five ornaments, in that order.
  std::vector<StoreItem> TotalDataList;
  std::vector<StoreItem> DishesDataList;
  std::vector<StoreItem> StaffDataList;
  int UnlockDishesCount = 0;

  void OnInit(const MsgArgs& args) override;
  void OnClick(engine::Node* node) override;
  void OnDestroy() override;

  void SwitchTab(int tab);
  // Rebuilds the data of every tab and the red dots, and re-binds the shown rows in place.
  void Reload();
  bool RedDot(int tab) const;
  engine::RecyclingListView* List(int tab) const;
  // A tap on the button of list row `index` of the current tab (card `card` of a dish row).
  void TapRow(int index, int card = 0);
  // Whether a dish card shows the lock: its number is above the bought dishes + 1.
  bool DishLocked(int dishNumber) const { return dishNumber > UnlockDishesCount + 1; }
  // List rows of the dishes tab: three dishes a row, the last row partly filled.
  static int DishRows(int dishes) { return (dishes + kDishesPerRow - 1) / kDishesPerRow; }

 protected:
  void OnInitFront() override;
  void OnInitSkinFront() override;

 private:
  void BuildData();
  void ShowTabs();
  void SetupLists();
  void BindShopRow(engine::Node& row, int index);
  void BindDishesRow(engine::Node& row, int index);
  void BindStaffRow(engine::Node& row, int index);
  void Subscribe();
  void Unsubscribe();
  engine::Node* MakeRow(const char* path, int tab);

  std::unordered_map<const engine::Node*, int> rowIndex_;
  bool subscribed_ = false;
};
