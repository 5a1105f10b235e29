#pragma once
// Buys a dish or raises it to its second level: name, description, reward, cooking time,
// price paid by a customer and the price, for the purchase's row (the current one at level 2,
// where the "max" button shows). "Btn_DownLeveUp" buys and closes.

#include "screens/DialogPurchaseBase.h"

class DialogDishes : public DialogPurchaseBase {
  SNACK_VIEW(DialogDishes)
 protected:
  DialogName Type() const override { return DialogName::DialogDishes; }
  const char* BuyButton() const override { return "Btn_DownLeveUp"; }
  void Refresh() override;
};
