#pragma once
// The pattern every boost dialog's video button follows: check the dialog's daily counter
// when it has one (0 or less: the tip "本日次数已用完" and nothing else), show the device
// toast, request a rewarded video at the dialog's reward location and, only when the video
// grants its reward, apply the boost and close. A video without a reward changes nothing and
// leaves the dialog open. "Btn_Close" closes.

#include <optional>
#include <string>

#include "ads/RewardLocation.h"
#include "framework/DialogBase.h"
#include "framework/MsgRoles.h"

class DialogBoostBase : public DialogBase, public IMsgSender {
 public:
  static constexpr const char* kUsedUpTip = "本日次数已用完";
  static constexpr const char* kCountFormat = "今日剩余 <color=red>{0}</color> 次";

  void OnInit(const MsgArgs& args) override;
  void OnClick(engine::Node* node) override;
  // The video button's work (what a tap on it does).
  void RequestBoost();

 protected:
  struct Setup {
    DialogName type = DialogName::None;
    RewardLocation location = RewardLocation::None;
    std::string button;  // the video button's node name
    std::string toast;   // empty: no toast
    std::string clickEvent;  // analytics event sent on the tap; empty: none
  };
  virtual Setup Describe() const = 0;
  // Today's remaining uses; none for a dialog without a daily limit.
  virtual std::optional<int32_t> Remaining() const { return std::nullopt; }
  // The boost itself, once the video granted its reward.
  virtual void Apply() = 0;

  void OnInitFront() override;
  void OnInitSkinFront() override;
};
