#pragma once
// Collects the reception desk's income as gold: "Btn_Reward" once, "Btn_RvReward" doubled
// after a "Welcome_Double" video. With nothing to collect both answer "充值收益不足" and
// change nothing. "RewardText" shows "+" and the total when the dialog opens.

#include "framework/DialogBase.h"
#include "street/ReceptionCollector.h"

class DialogReception : public DialogBase {
  SNACK_VIEW(DialogReception)
 public:
  static constexpr const char* kNothingTip = "充值收益不足";

  void OnInit(const MsgArgs& args) override;
  void OnClick(engine::Node* node) override;
  void CollectSingle();
  void CollectDouble();

 protected:
  void OnInitFront() override;
  void OnInitSkinFront() override;

 private:
  void Collect(bool doubled);
  ReceptionCollector collector_;
};
