/*
 * Runs the shop management dialog, whose three tabs list things to buy or upgrade. BuildData turns
 * the current state into StoreItem lists, and the recycling lists bind their visible rows from
 * these. Refresh messages and tab switches both pass through Reload, which rebuilds the data, then
 * the tab dots, then the row counts. SetupLists has to run before the first SwitchTab, since that
 * is where the lists get their first counts. A tapped button finds its item through rowIndex_, and
 * TapRow opens the matching purchase dialog.
 */
#include "screens/DialogStore.h"

#include <fmt/format.h>

#include "ads/AdManager.h"
#include "data/DishesTableMgr.h"
#include "data/records/DataManager.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "framework/CacheDataManager.h"
#include "framework/ComponentEx.h"
#include "framework/MsgNameDefine.h"
#include "framework/ResourceMgr.h"
#include "screens/EconomyUi.h"
#include "screens/MainDialogs.h"

namespace {

// Subscribe and Unsubscribe both walk this table, so a name added here is registered and cancelled
// alike.
constexpr const char* kRefreshMessages[] = {MsgNameDefine::MSG_REFRESH_RECEPTION, MsgNameDefine::MSG_REFRESH_SHOP,
                                            MsgNameDefine::MSG_REFRESH_ADORNMENT, MsgNameDefine::MSG_REFRESH_DISHES,
                                            MsgNameDefine::MSG_REFRESH_STAFF};

void SetSprite(engine::Node* root, const std::string& name, const engine::SpritePtr& sprite) {
  if (auto* image = root ? ComponentEx::SeachTrs<engine::Image>(root, name) : nullptr) image->SetSprite(sprite);
}

// The row button's look: buy while not bought, upgrade (with the tag) while it can be raised,
// hidden at the top.
void ShowRowButton(engine::Node& row, const std::string& button, bool bought, bool top) {
  EconomyUi::SetShown(&row, button, !top);
  EconomyUi::SetShown(&row, "Tag_Up", bought && !top);
  EconomyUi::SetText(&row, "Text_Btn", bought ? "升级" : "购买");
}

}  // namespace

void DialogStore::OnInitFront() {
  DialogBase::OnInitFront();
  SetGameDefaults(DialogName::DialogStore);
}

void DialogStore::OnInitSkinFront() { SetMainSkinPath(DialogSkinPath(DialogName::DialogStore)); }

void DialogStore::OnInit(const MsgArgs& args) {
  DialogBase::OnInit(args);
  SetupLists();
  Subscribe();
  BuildData();
  SwitchTab(TAB_SHOP);
  // Asked for after the lists are filled, with the configured guanli_inter deciding the chance.
  // The callback is empty because nothing in the dialog waits for the ad.
  if (AdManager::InterstitialChance(DataManager::Instance()->GetConfig().guanli_inter))
    AdManager::Instance()->showInterPicAd([] {}, RewardLocation::Shop_Management);
}

void DialogStore::OnDestroy() {
  Unsubscribe();
  DialogBase::OnDestroy();
}

// The callbacks hold a bare this, unlike the row callbacks with their handles, so they must be
// cancelled before the dialog is destroyed. The flag keeps a repeated OnInit from registering them
// twice.
void DialogStore::Subscribe() {
  if (subscribed_) return;
  subscribed_ = true;
  for (const char* name : kRefreshMessages)
    RegisterMsg(name, MsgCallback([this](const MsgArgs&) { Reload(); }));
}

void DialogStore::Unsubscribe() {
  // Both Btn_Close and OnDestroy come through here; the flag turns the second call into a no-op.
  if (!subscribed_) return;
  subscribed_ = false;
  for (const char* name : kRefreshMessages) CancelLogicMsg(name);
}

// Refills the lists from scratch, so references to their items do not survive a Reload. The order
// of TotalDataList matters: the reception is at index 0, the stalls at 1 to 5 and the adornments
// at 6 to 10, and BindShopRow builds icon paths from that index.
void DialogStore::BuildData() {
  TotalDataList.clear();
  TotalDataList.push_back({StoreKind::Reception, 1});
  for (int n = 1; n <= 5; ++n) TotalDataList.push_back({StoreKind::Shop, n});
  for (int n = 1; n <= 5; ++n) TotalDataList.push_back({StoreKind::Adornment, n});
  DishesDataList.clear();
  UnlockDishesCount = 0;
  const int dishes = DishesTableMgr::Instance()->GetDishedCount();
  for (int n = 1; n <= dishes; ++n) {
    DishesDataList.push_back({StoreKind::Dishes, n});
    // Bought() counts as 0 or 1, so the sum is the number of dishes owned.
    UnlockDishesCount += DishesDataList.back().Bought();
  }
  StaffDataList.clear();
  for (int n = 1; n <= 5; ++n) StaffDataList.push_back({StoreKind::Staff, n});
}

// Tells whether a tab holds something that can be upgraded, without looking at the price. Levels 1
// to 9 qualify for stalls, adornments and staff: 0 is not bought yet and 10 is the top. The
// reception needs no purchase, so any level below 10 counts. Dishes have only two levels, which
// leaves level 1 as the one that can be raised.
bool DialogStore::RedDot(int tab) const {
  auto raisable = [](const StoreItem& item) { return item.Level() >= 1 && item.Level() <= 9; };
  switch (tab) {
    case TAB_STAFF:
      for (const StoreItem& s : StaffDataList)
        if (raisable(s)) return true;
      return false;
    case TAB_SHOP:
      for (const StoreItem& item : TotalDataList) {
        if (item.kind == StoreKind::Reception ? item.Level() < 10 : raisable(item)) return true;
      }
      return false;
    case TAB_DISHES:
      for (const StoreItem& d : DishesDataList)
        if (d.Level() == 1) return true;
      return false;
  }
  return false;
}

engine::RecyclingListView* DialogStore::List(int tab) const {
  // A tab that is neither dishes nor staff falls back to the shop list.
  const char* name = tab == TAB_DISHES ? "List_Dishes" : tab == TAB_STAFF ? "List_Staff" : "List_Shop";
  return skin() ? ComponentEx::SeachTrs<engine::RecyclingListView>(skin(), name) : nullptr;
}

// Builds one row that the list will reuse for many indices. The click listener therefore keeps the
// row and looks up its index at the time of the tap; an index fixed at creation would point to the
// wrong item after scrolling.
engine::Node* DialogStore::MakeRow(const char* path, int tab) {
  engine::Node* row = ResourceMgr::GetInstance()->CreateObject(path, false);
  if (!row) return nullptr;
  // Every button of a row reports to the store with the row's bound index.
  const engine::Handle<DialogStore> self(this);
  const engine::Handle<engine::Node> rowHandle(row);
  row->Walk([&](engine::Node& n) {
    // A result of 0 means the name starts with the prefix; other nodes get no listener.
    if (n.name().rfind(kButtonPrefix, 0) != 0) return;
    auto* button = n.GetComponent<engine::Button>();
    if (!button) button = n.AddComponent<engine::Button>();
    // Btn_Card0 and the single button of a shop or staff row both give card 0.
    const int card = n.name() == "Btn_Card1" ? 1 : n.name() == "Btn_Card2" ? 2 : 0;
    button->onClick.AddListener([self, rowHandle, tab, card] {
      DialogStore* store = self.Get();
      engine::Node* r = rowHandle.Get();
      // TapRow picks its data by TabIdx, so a tap from a row of another tab must be dropped or its
      // index would be read against the wrong list.
      if (!store || !r || store->TabIdx != tab) return;
      if (auto it = store->rowIndex_.find(r); it != store->rowIndex_.end()) store->TapRow(it->second, card);
    });
  });
  return row;
}

void DialogStore::SetupLists() {
  const engine::Handle<DialogStore> self(this);
  // Ties a tab to its row prefab and its bind method. The lambdas below copy the whole Spec,
  // because the loop's temporary array is gone by the time the list calls them.
  struct Spec {
    int tab;
    const char* path;
    void (DialogStore::*bind)(engine::Node&, int);
  };
  for (const Spec& spec : {Spec{TAB_SHOP, kShopRowPath, &DialogStore::BindShopRow},
                           Spec{TAB_DISHES, kDishesRowPath, &DialogStore::BindDishesRow},
                           Spec{TAB_STAFF, kStaffRowPath, &DialogStore::BindStaffRow}}) {
    engine::RecyclingListView* list = List(spec.tab);
    if (!list) continue;
    list->Setup(
        [self, spec]() -> engine::Node* {
          DialogStore* store = self.Get();
          return store ? store->MakeRow(spec.path, spec.tab) : nullptr;
        },
        [self, spec](engine::Node& row, int index) {
          if (DialogStore* store = self.Get()) {
            // Renewed on every bind, so a recycled row always answers taps for the item it shows
            // now.
            store->rowIndex_[&row] = index;
            (store->*spec.bind)(row, index);
          }
        });
  }
}

void DialogStore::SwitchTab(int tab) {
  // Set first, because ShowTabs compares each tab with it to choose the selected sprite.
  TabIdx = tab;
  ShowTabs();
  for (int t : {TAB_SHOP, TAB_DISHES, TAB_STAFF})
    if (engine::RecyclingListView* list = List(t)) list->node()->SetActive(t == tab);
  Reload();
  // SetItemCount in Reload keeps the scroll position, so a switched tab has to be sent to the top
  // explicitly.
  if (engine::RecyclingListView* list = List(tab)) list->ScrollToTop();
}

void DialogStore::ShowTabs() {
  const struct {
    const char* button;
    int tab;
  } tabs[] = {{"Btn_Adornment", TAB_SHOP}, {"Btn_Dishes", TAB_DISHES}, {"Btn_Staff", TAB_STAFF}};
  for (const auto& t : tabs) {
    engine::Node* button = skin() ? ComponentEx::SeachTrs(skin(), t.button) : nullptr;
    if (!button) continue;
    if (auto* image = button->GetComponent<engine::Image>())
      image->SetSprite(engine::Sprite::Load(t.tab == TabIdx ? kTabSelectedSprite : kTabSprite));
    EconomyUi::SetShown(button, "RedDot", RedDot(t.tab));
  }
}

void DialogStore::Reload() {
  // Has to precede ShowTabs, whose red dots are worked out from the rebuilt lists.
  BuildData();
  ShowTabs();
  // Indexed by tab id, so the entries must stay in the order of the ids, with slot 0 as filler.
  // Dishes are counted in rows of cards, not single dishes.
  const int counts[] = {0, static_cast<int>(TotalDataList.size()),
                        DishRows(static_cast<int>(DishesDataList.size())),
                        static_cast<int>(StaffDataList.size())};
  // SetItemCount keeps each list where it was scrolled and re-binds the rows in view.
  for (int t : {TAB_SHOP, TAB_DISHES, TAB_STAFF})
    if (engine::RecyclingListView* list = List(t)) list->SetItemCount(counts[t]);
}

void DialogStore::BindShopRow(engine::Node& row, int index) {
  if (index < 0 || static_cast<size_t>(index) >= TotalDataList.size()) return;
  const StoreItem& item = TotalDataList[static_cast<size_t>(index)];
  const std::optional<StoreRow> shown = item.ShownRow();
  if (!shown) return;
  const bool desk = item.kind == StoreKind::Reception;
  // The reception's picture follows its level, while the others follow their place in the list:
  // index 3, the third stall, loads Shop/3 and index 6, the first adornment, loads Shop/6.
  SetSprite(&row, "Img_Icon",
            engine::Sprite::Load(desk ? "UI/Texture/Main/Reception/" + std::to_string(item.Level())
                                      : "UI/Texture/Main/Shop/" + std::to_string(index)));
  if (desk) {
    EconomyUi::SetText(&row, "Text_Title", EconomyUi::Format("欢迎台 等级{0}", std::to_string(shown->Level)));
    EconomyUi::SetText(&row, "Text_Info", EconomyUi::Format("充值上限: +{0}", std::to_string(shown->Limit)));
  } else {
    EconomyUi::SetText(&row, "Text_Title", shown->Name + " 等级" + std::to_string(shown->Level));
    EconomyUi::SetText(&row, "Text_Info", EconomyUi::Format("每分钟充值: +{0}", std::to_string(shown->Revenue)));
  }
  EconomyUi::SetText(&row, "Text_Reward", fmt::format("+{}", shown->Reward));
  // The reception is passed as bought at any level, so its button offers an upgrade and never a
  // purchase.
  ShowRowButton(row, "Btn_Item", desk || item.Bought(), item.Level() >= 10);
}

// Spreads consecutive dishes over the cards of one row. With three cards to a row, card 1 of row 2
// is item 2 * 3 + 1 = 7.
void DialogStore::BindDishesRow(engine::Node& row, int index) {
  for (int card = 0; card < kDishesPerRow; ++card) {
    const size_t at = static_cast<size_t>(index * kDishesPerRow + card);
    engine::Node* cardNode = ComponentEx::SeachTrs(&row, "Card" + std::to_string(card));
    if (!cardNode) continue;
    // Set in both directions: the last row may have spare cards to hide, and a recycled row may
    // have to show cards it hid before.
    cardNode->SetActive(at < DishesDataList.size());
    if (at >= DishesDataList.size()) continue;
    const StoreItem& dish = DishesDataList[at];
    const std::optional<StoreRow> shown = dish.ShownRow();
    SetSprite(cardNode, "Img_Icon", CacheDataManager::Instance()->GetDishesSprite(dish.type));
    EconomyUi::SetText(cardNode, "Text_Name", shown ? shown->Name : "");
    EconomyUi::SetShown(cardNode, "Lock", DishLocked(dish.type));
    const int level = dish.Level();
    EconomyUi::SetShown(cardNode, "RedDot", level == 1);
    EconomyUi::SetShown(cardNode, "Tag_Full", level >= 2);
    EconomyUi::SetText(cardNode, "Tag_Full", level >= 2 ? "已满级" : "");
    // Level 2 is the top for a dish, so the button goes and the full tag takes over.
    EconomyUi::SetShown(cardNode, "Btn_Card" + std::to_string(card), level < 2);
    EconomyUi::SetText(cardNode, "Text_Btn", level >= 2 ? "" : level == 1 ? "升级" : "购买");
  }
}

void DialogStore::BindStaffRow(engine::Node& row, int index) {
  if (index < 0 || static_cast<size_t>(index) >= StaffDataList.size()) return;
  const StoreItem& staff = StaffDataList[static_cast<size_t>(index)];
  const std::optional<StoreRow> shown = staff.ShownRow();
  if (!shown) return;
  SetSprite(&row, "Img_Icon", engine::Sprite::Load("UI/Texture/Main/Staff/" + std::to_string(staff.type)));
  EconomyUi::SetText(&row, "Text_Title", shown->Name + " 等级" + std::to_string(shown->Level));
  // Adding 0.5 before the cast rounds to the nearest whole percent, so a Buff of 0.156 shows as
  // 16%.
  EconomyUi::SetText(&row, "Text_Info",
                     EconomyUi::Format("<color=#8B582C>提升</color><color=#FF5A00>{0}%</color><color=#8B582C>做菜速度</color>",
                                       std::to_string(static_cast<int>(shown->Buff * 100 + 0.5))));
  // fmt, not "+" + std::to_string: GCC 12 at -O2 reports a false -Wrestrict for that one.
  EconomyUi::SetText(&row, "Text_Reward", fmt::format("+{}", shown->Reward));
  // Staff have no purchase of their own, so the stall with the same number decides whether the
  // button reads buy or upgrade.
  const bool stallBought = StoreItem{StoreKind::Shop, staff.type}.Bought();
  ShowRowButton(row, "Btn_Item", stallBought, shown->Level >= 10);
}

// Opens the purchase dialog for the tapped item. The card number matters only on the dishes tab,
// where it is combined with the row index; the other tabs use the index alone. An index outside
// the data or an item without a row ends the call silently.
void DialogStore::TapRow(int index, int card) {
  if (TabIdx == TAB_DISHES) {
    const size_t at = static_cast<size_t>(index * kDishesPerRow + card);
    if (index < 0 || at >= DishesDataList.size()) return;
    const StoreItem& dish = DishesDataList[at];
    // A locked dish gives only the tip, with no click sound, event or dialog.
    if (DishLocked(dish.type)) {
      EconomyUi::Tip(kLockedTip);
      return;
    }
    const std::optional<StoreRow> shown = dish.ShownRow();
    if (!shown) return;
    EconomyUi::ClickSound();
    EconomyUi::Track("shopManage_snack_click", {{"snack_id", shown->Id}});
    MainDialogs::Open(DialogName::DialogDishes, MsgArgs{dish});
    return;
  }
  const std::vector<StoreItem>& data = TabIdx == TAB_STAFF ? StaffDataList : TotalDataList;
  if (index < 0 || static_cast<size_t>(index) >= data.size()) return;
  const StoreItem& item = data[static_cast<size_t>(index)];
  const std::optional<StoreRow> shown = item.ShownRow();
  if (!shown) return;
  EconomyUi::ClickSound();
  switch (item.kind) {
    case StoreKind::Reception: EconomyUi::Track("shopManage_bar_click", {{"bar_lv_id", shown->Id}}); break;
    case StoreKind::Shop:
      EconomyUi::Track("shopManage_tanwei1_click", {{"tanwei_lv_id", shown->Id}, {"Report", shown->Report}});
      break;
    case StoreKind::Adornment:
      EconomyUi::Track("shopManage_deco1_click", {{"deco_lv_id", shown->Id}, {"Report", shown->Report}});
      break;
    case StoreKind::Staff:
      EconomyUi::Track("shopManage_member1_click", {{"member_lv_id", shown->Id}, {"Report", shown->Report}});
      break;
    // Dishes have already returned above; the case only completes the switch.
    case StoreKind::Dishes: break;
  }
  // Reception, stalls and adornments share one upgrade dialog, which tells them apart by the item
  // it is given.
  MainDialogs::Open(item.kind == StoreKind::Staff ? DialogName::DialogStaff : DialogName::DialogAdornmentUp, MsgArgs{item});
}

void DialogStore::OnClick(engine::Node* clicked) {
  DialogBase::OnClick(clicked);
  if (!clicked) return;
  const std::string& name = clicked->name();
  if (name == "Btn_Close") {
    // Cancelled before Close, so a refresh message arriving while the dialog shuts no longer
    // reloads its lists.
    Unsubscribe();
    Close();
  } else if (name == "Btn_Adornment") {
    SwitchTab(TAB_SHOP);
  } else if (name == "Btn_Dishes") {
    SwitchTab(TAB_DISHES);
  } else if (name == "Btn_Staff") {
    SwitchTab(TAB_STAFF);
  }
}
