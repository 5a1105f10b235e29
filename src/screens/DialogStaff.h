#pragma once
// Upgrades a staff member: the current level's reward and speed-up beside the next level's
// with its price; without a next level the "FullofClass" node and the "max" button. Staff are
// hired with their stall, so a staff member of a stall not bought cannot be upgraded.
// "Btn_DownLeveUp" buys and closes; "Btn_CloseLeveup" hides the level-up panel "LeveUpShow".

#include "screens/DialogPurchaseBase.h"

class DialogStaff : public DialogPurchaseBase {
  SNACK_VIEW(DialogStaff)
 public:
  void OnClick(engine::Node* node) override;

 protected:
  DialogName Type() const override { return DialogName::DialogStaff; }
  const char* BuyButton() const override { return "Btn_DownLeveUp"; }
  void Refresh() override;
};
