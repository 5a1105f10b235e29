#pragma once
// The cash-out prompt after a red-envelope reward: the amount in red-envelope units and about
// how many yuan that is (whole yuan, rounded down), with a way to the withdrawal dialog.

#include <optional>
#include <string>
#include <utility>

#include "engine/Text.h"
#include "framework/DialogBase.h"

class DialogWithDrawGo : public DialogBase {
  SNACK_VIEW(DialogWithDrawGo)
 public:
  engine::Text* RedBagValue = nullptr;
  engine::Text* MoneyValue = nullptr;

  void OnInit(const MsgArgs& args) override;
  void OnClick(engine::Node* node) override;

  // "+2500" and "约0元" for 2500 units; none when the text is not a whole number.
  static std::optional<std::pair<std::string, std::string>> Texts(const std::string& units);

 protected:
  void OnInitFront() override;
  void OnInitSkinFront() override;
};
