#pragma once
// 3000 gold for a video, without a daily limit: the main panel flies the coins from the
// dialog to the gold counter and adds them. Opened by a tap on the empty reception desk and
// with the tip "金币不足，观看视频获取大量金币".

#include "screens/DialogBoostBase.h"

class DialogInvestment : public DialogBoostBase {
  SNACK_VIEW(DialogInvestment)
 public:
  static constexpr int32_t kGold = 3000;

 protected:
  Setup Describe() const override;
  void Apply() override;
};
