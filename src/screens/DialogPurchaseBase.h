#pragma once
// What the three purchase dialogs share: the item they were opened with, the look of the
// buy button for it (buy, upgrade, or the "max" picture at the top level, where the price is
// hidden), and the purchase itself, after which the dialog closes.
//
// Skin nodes: "Img_Icon", "Text_Name", "Text_Desc", "Text_Level", "Text_Reward",
// "Text_Price" and "Img_PriceIcon", the buy button (named by the dialog) with the picture
// "Img_BtnText" and its label "Text_Btn", "Btn_Close".

#include <optional>

#include "framework/DialogBase.h"
#include "screens/StoreItem.h"
#include "screens/StorePurchase.h"

class DialogPurchaseBase : public DialogBase {
 public:
  static constexpr const char* kBuySprite = "Sprites/Common/ic_text_buy";
  static constexpr const char* kUpgradeSprite = "Sprites/Common/ic_text_upgrade";
  static constexpr const char* kMaxSprite = "Sprites/Store/ic_max";

  void OnInit(const MsgArgs& args) override;
  void OnClick(engine::Node* node) override;
  const std::optional<StoreItem>& item() const { return item_; }
  // The row the dialog shows (itemData): the item's row, after a purchase the row bought.
  const std::optional<StoreRow>& itemData() const { return itemData_; }
  // A tap on the buy button: buys, then closes whatever the outcome.
  StorePurchase::Result Buy();

 protected:
  virtual DialogName Type() const = 0;
  virtual const char* BuyButton() const = 0;
  // Fills the skin for the item and its row.
  virtual void Refresh() = 0;

  void OnInitFront() override;
  void OnInitSkinFront() override;
  // The buy button's look: not bought "购买", bought "升级", top level: the max picture
  // with the price, its icon and the button label hidden.
  void ShowButton(bool bought, bool top);

  std::optional<StoreItem> item_;
  std::optional<StoreRow> itemData_;
  StorePurchase purchase_;
};
