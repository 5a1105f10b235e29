/*
 * Turns a tap into a sound, at most one dialog and then the click event. The node's name decides
 * the route: the reception desk goes by its stored income, everything else is treated as a stall
 * whose numeric name picks the dialog. Stall taps read the Shop on the same node for dirt, seats
 * and level row.
 */
#include "street/ShopClick.h"

#include "data/ShopTableMgr.h"
#include "street/ReceptionData.h"
#include "street/Shop.h"
#include "street/StreetHooks.h"

void ShopClick::OnPointerDown(const engine::PointerEventData&) {
  StreetHooks::Instance()->Panel().PlaySound("Audio/click");
  if (node()->name() == "ReceptionMap") ClickReception();
  else ClickStall();
  onClick.Invoke();
}

// A total of 1 or more opens the collecting dialog and exactly 0 the investment one; a negative
// total opens nothing.
void ShopClick::ClickReception() {
  IStreetPanel& panel = StreetHooks::Instance()->Panel();
  const int total = ReceptionData::GetTimeReward();
  if (total >= 1) {
    panel.Track("click_Cashier");
    panel.OpenDialog("DialogReception", MsgArgs{});
  } else if (total == 0) {
    panel.OpenDialog("DialogInvestment", MsgArgs{});
  }
}

void ShopClick::ClickStall() {
  // The stall is this node, or its parent for the stall's notice ("gantanhaoBG").
  engine::Node* stall = node()->name() == "gantanhaoBG" && node()->parent() ? node()->parent() : node();
  const std::string& name = stall->name();
  int number = 0;
  // stoi throws for a name that doesn't start with a number, so such a node ignores the tap.
  try {
    number = std::stoi(name);
  } catch (const std::exception&) {
    return;
  }
  Shop* shop = stall->GetComponent<Shop>();
  if (!shop) return;
  IStreetPanel& panel = StreetHooks::Instance()->Panel();
  // Cleaning is offered only once both seats are empty; a dirty stall with a customer still seated
  // falls through to the checks below.
  if (shop->NowShopState == ShopState::Dirty && !shop->LeftCustomer.IsAlive() && !shop->RightCustomer.IsAlive() &&
      shop->ste && shop->ste->Level > 0) {
    panel.Track("click_rubbish");
    panel.OpenDialog("DialogClearTable", MsgArgs{number});
    return;
  }
  if (shop->ste || name == "1") return;
  auto levels = StreetHooks::Instance()->State().ShopList();
  const int level = static_cast<size_t>(number) <= levels.size() ? levels[static_cast<size_t>(number - 1)] : 0;
  // Level 0 is looked up as level 1, so the dialog shows the first level's row.
  const ShopTable* row = ShopTableMgr::Instance()->FindByTypeAndLevel(number, level == 0 ? 1 : level);
  panel.OpenDialog("DialogAdornmentUp", MsgArgs{row});
}

void ShopClick::InitShopImg(const std::string& shopName, int level) {
  if (engine::Node* opened = node()->FindChild("Sprit_" + shopName)) opened->SetActive(level > 0);
  if (engine::Node* locked = node()->FindChild("Rent_" + shopName)) locked->SetActive(level <= 0);
  if (level > 0 && node()->ChildCount() > 0) node()->Child(0)->SetActive(true);
}
