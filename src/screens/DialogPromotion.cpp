/*
 * Runs a sale in phases that are read from which of the nodes Start, Ing and End is active. OnInit
 * resets them and opens the pot, the end of the pop calls StartRush, and a call to EndPromotion
 * shows the result. The figures live in the shared PromotionManager, so PayPot has to run before
 * Finish ends the pot.
 */
#include "screens/DialogPromotion.h"

#include <fmt/format.h>

#include "ads/AdManager.h"
#include "analytics/DotManager.h"
#include "data/records/DataManager.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "framework/ComponentEx.h"
#include "framework/DialogMgr.h"
#include "framework/MsgNameDefine.h"
#include "framework/MsgReward.h"
#include "framework/SoundManager.h"
#include "host/AndroidManager.h"
#include "screens/PanelMain.h"
#include "screens/ScreenSpace.h"
#include "street/PromotionManager.h"

namespace {
PromotionManager& Pot() { return *PromotionManager::Instance(); }
void Track(std::string_view event) { DotManager::Instance()->sendEvent(event, DottingType::Tga); }
void SetShown(engine::Node* node, bool shown) {
  if (node) node->SetActive(shown);
}
void SetText(engine::Text* label, const std::string& text) {
  if (label) label->SetText(text);
}
}  // namespace

void DialogPromotion::OnInitFront() {
  DialogBase::OnInitFront();
  SetGameDefaults(DialogName::DialogPromotion);
}

void DialogPromotion::OnInitSkinFront() { SetMainSkinPath(DialogSkinPath(DialogName::DialogPromotion)); }

void DialogPromotion::OnDestroy() {
  // Resets the handle only while it points here, so another dialog's entry survives this one's
  // destruction.
  if (Instacne.Get() == this) Instacne.Reset();
  // Stops a pop still running, so its sequence does not go on scaling a destroyed node.
  if (StartImage) engine::Engine::Current().tweens().KillTarget(StartImage);
  DialogBase::OnDestroy();
}

void DialogPromotion::OnInit(const MsgArgs& args) {
  // Must be read before Instacne is set below, or the first opening would count as a repeat and
  // open no pot.
  const bool again = Instacne.Get() == this;
  DialogBase::OnInit(args);
  // Shown again while open (a second tap of the promotion button): the running pot stays.
  if (again) return;
  Instacne = this;
  FindNodes();
  SetText(PromotioningText, "0");
  SetShown(Start, true);
  SetShown(Ing, false);
  SetShown(End, false);
  Pot().GoPromotion();
  SoundManager::Instance()->PlaySounds(kStartSound);
  PlayStart();
  if (PanelMain* panel = PanelMain::Instacne.Get()) panel->HideHandGuide();
}

// A node missing from the skin leaves its pointer null, which SetShown, SetText and the phase
// checks accept.
void DialogPromotion::FindNodes() {
  engine::Node* root = node();
  Start = ComponentEx::SeachTrs(root, "Start");
  StartImage = ComponentEx::SeachTrs(root, "StartImage");
  Ing = ComponentEx::SeachTrs(root, "Ing");
  End = ComponentEx::SeachTrs(root, "End");
  PromotioningText = ComponentEx::SeachTrs<engine::Text>(root, "PromotioningText");
  CustomerText = ComponentEx::SeachTrs<engine::Text>(root, "CustomerText");
  PromotionRewardText = ComponentEx::SeachTrs<engine::Text>(root, "PromotionRewardText");
  PromotionRevenueText = ComponentEx::SeachTrs<engine::Text>(root, "PromotionRevenueText");
}

// The picture grows from 0 to 1, swells to 1.2 and settles at 1: three steps of 0.2 seconds, so
// the rush begins after about 0.6 seconds.
void DialogPromotion::PlayStart() {
  const engine::Handle<DialogPromotion> self(this);
  auto begin = [self] {
    if (DialogPromotion* dialog = self.Get()) dialog->StartRush();
  };
  // Without the picture no tween would complete and StartRush would never be called, so it is
  // called directly.
  if (!StartImage) {
    begin();
    return;
  }
  auto& tweens = engine::Engine::Current().tweens();
  StartImage->SetLocalScale({0, 0, 0});
  tweens.NewSequence()
      .Append(tweens.Scale(StartImage, {1, 1, 1}, kPopStepSeconds))
      .Append(tweens.Scale(StartImage, {1.2f, 1.2f, 1.2f}, kPopStepSeconds))
      .Append(tweens.Scale(StartImage, {1, 1, 1}, kPopStepSeconds))
      .SetTarget(StartImage)
      .OnComplete(begin);
}

void DialogPromotion::StartRush() {
  SetMaskAlpha(kRushMaskAlpha);
  SetShown(Start, false);
  SetShown(Ing, true);
  SwitchMusic(kRushMusic);
  SendMsg(MsgNameDefine::MSG_PROMOTION, MsgArgs{true});
  Track("sale_start");
}

void DialogPromotion::EndPromotion() {
  SetMaskAlpha(kResultMaskAlpha);
  SetShown(Start, false);
  SetShown(Ing, false);
  // Showing End is also what unlocks the video and close buttons, since OnClick asks ShowsResult.
  SetShown(End, true);
  SetReward();
  SwitchMusic(kStreetMusic);
}

// Reads the pot as it stands, so it has to run before the pot is ended; an aiNum of 12 gives
// "12人".
void DialogPromotion::SetReward() {
  const PromotionManager& pot = Pot();
  SetText(CustomerText, fmt::format("{0}人", pot.aiNum));
  SetText(PromotionRewardText, pot.reward.ToString());
  SetText(PromotionRevenueText, std::to_string(pot.revenue));
}

// Overwrites the mask's whole colour with black at the given alpha; a missing mask or image is
// skipped.
void DialogPromotion::SetMaskAlpha(float alpha) {
  engine::Node* root = node();
  engine::Node* mask = root ? root->FindChild("DialogMask") : nullptr;
  if (auto* image = mask ? mask->GetComponent<engine::Image>() : nullptr) image->color = base::Color(0, 0, 0, alpha);
}

void DialogPromotion::SwitchMusic(const char* track) {
  auto* sound = SoundManager::Instance();
  if (sound->IsMusicPlaying()) sound->StopMuisc();
  sound->PlayMuisc(track);
}

void DialogPromotion::OnClick(engine::Node* clicked) {
  DialogBase::OnClick(clicked);
  // After Finish further taps are dropped, so the pot is not ended twice.
  if (!clicked || mFinished) return;
  const std::string& name = clicked->name();
  if (name == "Btn_Rv") {
    // The button does nothing before the result is shown, so a pot that is still filling cannot be
    // paid.
    if (!ShowsResult()) return;
    AndroidManager::Instance()->HostToast(kVideoToast);
    const engine::Handle<DialogPromotion> self(this);
    AdManager::Instance()->showRewardAd(
        [self] {
          DialogPromotion* dialog = self.Get();
          // The dialog may have been closed, or paid by an earlier request, while this video was
          // pending; mFinished then stops a payment from a pot already ended.
          if (!dialog || dialog->mFinished) return;
          dialog->PayPot();
          Track("sale_getReward");
          dialog->Finish();
        },
        RewardLocation::Sale_Double);
  } else if (name == "Btn_Close") {
    // The result only: during the rush the pot is still filling.
    if (!ShowsResult()) return;
    Finish();
  }
}

// Both paid flags are set before the messages go out, so a receiver that checks them already finds
// the pot paid.
void DialogPromotion::PayPot() {
  mPaid = true;
  Pot().potPaid = true;
  const PromotionManager& pot = Pot();
  const base::Vec3 at = ScreenSpace::UiToWorld(node());
  SendMsg(MsgNameDefine::REFRESH_REWARD,
          MsgArgs{MsgReward(at, pot.reward, pot.redId, pot.redType, true, kPayLayerOrder)});
  SendMsg(MsgNameDefine::MSG_UP_REWARD, MsgArgs{at, pot.reward, pot.revenue});
  SendMsg(MsgNameDefine::REFRESH_REVENUE, MsgArgs{at, pot.revenue});
  auto* data = DataManager::Instance();
  // The total and today's count grow by the same number: with 12 served, 100 and 30 become 112 and
  // 42. The street refresh follows, so it comes after the new counts.
  data->SetCustomerCount(data->CustomerCount() + pot.aiNum);
  data->SetTodayCustomerCount(data->TodayCustomerCount() + pot.aiNum);
  SendMsg(MsgNameDefine::MSG_REFRESH_STREET, MsgArgs{});
}

void DialogPromotion::Finish() {
  // Set first, so a tap or video grant arriving during the steps below is ignored.
  mFinished = true;
  Pot().EndPromotion();
  SendMsg(MsgNameDefine::MSG_STOP_PRO_SERIVCE, MsgArgs{});
  Close();
}
