/*
 * Holds the purchase flow for dialogs that supply a type, a button name and Refresh. OnInit turns
 * the first argument into item_ and its row, and Refresh draws them. Buy passes the item to
 * StorePurchase, redraws if a row came back, and closes.
 */
#include "screens/DialogPurchaseBase.h"

#include "engine/Image.h"
#include "framework/ComponentEx.h"
#include "screens/EconomyUi.h"
#include "screens/ScreenSpace.h"

void DialogPurchaseBase::OnInitFront() {
  DialogBase::OnInitFront();
  SetGameDefaults(Type());
}

void DialogPurchaseBase::OnInitSkinFront() { SetMainSkinPath(DialogSkinPath(Type())); }

void DialogPurchaseBase::OnInit(const MsgArgs& args) {
  DialogBase::OnInit(args);
  // Without a usable argument item_ stays empty and Refresh is skipped, which is why subclasses
  // may dereference item_ unchecked.
  item_ = args.size() > 0 ? StoreItem::FromArg(args[0]) : std::nullopt;
  itemData_ = item_ ? item_->ShownRow() : std::nullopt;
  if (item_) Refresh();
}

void DialogPurchaseBase::OnClick(engine::Node* clicked) {
  DialogBase::OnClick(clicked);
  if (!clicked) return;
  if (clicked->name() == "Btn_Close") Close();
  else if (clicked->name() == BuyButton()) Buy();
}

StorePurchase::Result DialogPurchaseBase::Buy() {
  // This is the answer when the dialog has no item.
  StorePurchase::Result result = StorePurchase::Result::NoTarget;
  if (item_) {
    engine::Node* button = ComponentEx::SeachTrs(skin(), BuyButton());
    std::optional<StoreRow> bought;
    // The purchase starts from the button's position, or the skin's when the button is not found.
    result = purchase_.Buy(*item_, ScreenSpace::UiToWorld(button ? button : skin()), &bought);
    if (bought) {
      itemData_ = bought;
      Refresh();
    }
  }
  Close();
  return result;
}

// top outranks bought, so (true, true) gives the max picture. Call it after the price text is set,
// since at the top it empties that text.
void DialogPurchaseBase::ShowButton(bool bought, bool top) {
  engine::Node* root = skin();
  if (auto* picture = ComponentEx::SeachTrs<engine::Image>(root, "Img_BtnText"))
    picture->SetSprite(engine::Sprite::Load(top ? kMaxSprite : bought ? kUpgradeSprite : kBuySprite));
  EconomyUi::SetText(root, "Text_Btn", top ? "" : bought ? "升级" : "购买");
  EconomyUi::SetShown(root, "Text_Btn", !top);
  EconomyUi::SetShown(root, "Img_PriceIcon", !top);
  if (top) EconomyUi::SetText(root, "Text_Price", "");
}
