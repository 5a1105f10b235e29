/*
 * Pays out the desk's accumulated income, either directly or after a video, with both ways ending
 * in Collect. Each button reads the amount afresh from ReceptionData, so the text written at
 * opening decides nothing. The collector does the payment, and the dialog then closes.
 */
#include "screens/DialogReception.h"

#include <fmt/format.h>

#include "ads/AdManager.h"
#include "screens/EconomyUi.h"
#include "screens/ScreenSpace.h"
#include "street/ReceptionData.h"

void DialogReception::OnInitFront() {
  DialogBase::OnInitFront();
  SetGameDefaults(DialogName::DialogReception);
}

void DialogReception::OnInitSkinFront() { SetMainSkinPath(DialogSkinPath(DialogName::DialogReception)); }

void DialogReception::OnInit(const MsgArgs& args) {
  DialogBase::OnInit(args);
  EconomyUi::SetText(skin(), "RewardText", fmt::format("+{}", std::to_string(ReceptionData::GetTimeReward())));
}

void DialogReception::OnClick(engine::Node* clicked) {
  DialogBase::OnClick(clicked);
  if (!clicked) return;
  const std::string& name = clicked->name();
  if (name == "Btn_Close") Close();
  else if (name == "Btn_Reward") CollectSingle();
  else if (name == "Btn_RvReward") CollectDouble();
}

void DialogReception::CollectSingle() {
  // Checked before tracking, so an empty desk sends no event and the dialog stays open.
  if (ReceptionData::GetTimeReward() <= 0) {
    EconomyUi::Tip(kNothingTip);
    return;
  }
  EconomyUi::Track("click_Cashier_getReward");
  Collect(false);
}

void DialogReception::CollectDouble() {
  // Also keeps the player from watching a video when there is nothing to double.
  if (ReceptionData::GetTimeReward() <= 0) {
    EconomyUi::Tip(kNothingTip);
    return;
  }
  EconomyUi::Track("click_Cashier_doubleReward");
  EconomyUi::Toast("观看完整视频，可获得双倍收益");
  const engine::Handle<DialogReception> self(this);
  AdManager::Instance()->showRewardAd(
      [self] {
        // If the dialog was closed during the video, nothing is collected here.
        if (DialogReception* dialog = self.Get(); dialog && !dialog->destroyed()) dialog->Collect(true);
      },
      RewardLocation::Welcome_Double);
}

void DialogReception::Collect(bool doubled) {
  // The position is taken from the skin, so this has to come before Close.
  collector_.Collect(doubled, ScreenSpace::UiToWorld(skin()));
  Close();
}
