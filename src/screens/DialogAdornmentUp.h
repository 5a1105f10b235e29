#pragma once
// Buys or upgrades the reception desk, a stall or an ornament: the item's next level (or,
// not bought yet, its first) with its reward, income and price; at the top level the current
// values and the "max" button. "Btn_Buy" buys and closes.

#include "screens/DialogPurchaseBase.h"

class DialogAdornmentUp : public DialogPurchaseBase {
  SNACK_VIEW(DialogAdornmentUp)
 public:
  static constexpr const char* kDeskDesc = "欢迎台不断积累小吃街的充值收入，记得及时领取喔";

 protected:
  DialogName Type() const override { return DialogName::DialogAdornmentUp; }
  const char* BuyButton() const override { return "Btn_Buy"; }
  void Refresh() override;
};
