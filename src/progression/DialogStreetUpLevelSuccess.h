#pragma once
// The congratulation after a street level rise, with the button that takes the new level's
// cash reward (a server-backed red envelope) and then prompts a cash-out.

#include "framework/DialogBase.h"
#include "framework/MsgRoles.h"

class DialogStreetUpLevelSuccess : public DialogBase, public IMsgSender {
  SNACK_VIEW(DialogStreetUpLevelSuccess)
 public:
  int32_t RedBagVaule = 0;  // red-envelope units

  void OnInit(const MsgArgs& args) override;
  void OnClick(engine::Node* node) override;
  void GetUpRed();

 protected:
  void OnInitFront() override;
  void OnInitSkinFront() override;

 private:
  bool mTaken = false;
};
