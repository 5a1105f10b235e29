#pragma once
// The welcome (type 1) and the farewell (type 2) of the novice guide. The welcome's button
// starts the guide; the farewell's pays the guide's 800 gold. A tap on the dialog's mask
// closes it without either.

#include "framework/DialogBase.h"

class DialogNovice : public DialogBase {
  SNACK_VIEW(DialogNovice)
 public:
  static constexpr int kWelcome = 1;
  static constexpr int kFarewell = 2;
  static constexpr int64_t kFarewellGold = 800;

  int32_t type = kWelcome;

  void OnInit(const MsgArgs& args) override;
  void OnClick(engine::Node* node) override;

 protected:
  void OnInitFront() override;
  void OnInitSkinFront() override;

 private:
  void Welcome();
  void Farewell();
  bool mDone = false;  // the button's action runs once, however often it is tapped while closing
};
