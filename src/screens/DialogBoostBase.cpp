/*
 * Runs the shared video flow around three hooks: Describe names the dialog, button and reward
 * location, Remaining gates the request, and Apply is called from the ad callback alone.
 */
#include "screens/DialogBoostBase.h"

#include "ads/AdManager.h"
#include "screens/EconomyUi.h"

void DialogBoostBase::OnInitFront() {
  DialogBase::OnInitFront();
  SetGameDefaults(Describe().type);
}

void DialogBoostBase::OnInitSkinFront() { SetMainSkinPath(DialogSkinPath(Describe().type)); }

void DialogBoostBase::OnInit(const MsgArgs& args) {
  DialogBase::OnInit(args);
  if (auto left = Remaining()) EconomyUi::SetText(skin(), "Text_Count", EconomyUi::Format(kCountFormat, std::to_string(*left)));
}

void DialogBoostBase::OnClick(engine::Node* clicked) {
  DialogBase::OnClick(clicked);
  if (!clicked) return;
  if (clicked->name() == "Btn_Close") {
    Close();
  } else if (clicked->name() == Describe().button) {
    RequestBoost();
  }
}

void DialogBoostBase::RequestBoost() {
  const Setup setup = Describe();
  // No value skips the check; 0 stops before tracking, toast and ad.
  if (auto left = Remaining(); left && *left <= 0) {
    EconomyUi::Tip(kUsedUpTip);
    return;
  }
  if (!setup.clickEvent.empty()) EconomyUi::Track(setup.clickEvent);
  if (!setup.toast.empty()) EconomyUi::Toast(setup.toast);
  // The dialog may be gone before the video ends, so the callback holds a handle and applies
  // nothing then.
  const engine::Handle<DialogBoostBase> self(this);
  AdManager::Instance()->showRewardAd(
      [self] {
        DialogBoostBase* dialog = self.Get();
        if (!dialog || dialog->destroyed()) return;
        // Apply precedes Close because it may still read the skin's position.
        dialog->Apply();
        dialog->Close();
      },
      setup.location);
}
