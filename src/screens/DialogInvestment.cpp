/*
 * Turns a granted video into one gold message that carries the dialog's world position and the
 * fixed amount.
 */
#include "screens/DialogInvestment.h"

#include "framework/MsgNameDefine.h"
#include "screens/ScreenSpace.h"

DialogBoostBase::Setup DialogInvestment::Describe() const {
  return {DialogName::DialogInvestment, RewardLocation::Investment, "Btn_RvReward", "", "coin_3000"};
}

void DialogInvestment::Apply() { SendMsg(MsgNameDefine::REFRESH_REVENUE, MsgArgs{ScreenSpace::UiToWorld(skin()), kGold}); }
