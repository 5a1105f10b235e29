/*
 * Serves two occasions with one dialog, picked by the first message argument: a welcome that
 * starts the guide and a farewell that pays gold. OnInit stores the kind and shows the matching
 * text; the action itself waits for a click on Btn_Close, which then closes the dialog.
 */
#include "progression/DialogNovice.h"

#include "analytics/DotManager.h"
#include "data/records/DataManager.h"
#include "framework/ComponentEx.h"
#include "framework/SoundManager.h"
#include "progression/NoviceControl.h"
#include "screens/PanelMain.h"
#include "street/AIMgr.h"

void DialogNovice::OnInitFront() {
  DialogBase::OnInitFront();
  SetGameDefaults(DialogName::DialogNovice);
  // A tap on the mask closes the dialog (and does nothing else).
  SetMaskStyle(DialogMaskSytle::Open);
  isClickMaskColse = true;
}

void DialogNovice::OnInitSkinFront() { SetMainSkinPath(DialogSkinPath(DialogName::DialogNovice)); }

void DialogNovice::OnInit(const MsgArgs& args) {
  DialogBase::OnInit(args);
  // Without arguments the dialog is a welcome; the size test keeps args[0] in range.
  type = !args.IsNone() && args.size() >= 1 ? args[0].As<int32_t>() : kWelcome;
  mDone = false;
  const bool farewell = type == kFarewell;
  if (engine::Node* start = ComponentEx::SeachTrs(node(), "NoviceStartText")) start->SetActive(!farewell);
  if (engine::Node* end = ComponentEx::SeachTrs(node(), "NoviceEndText")) end->SetActive(farewell);
}

void DialogNovice::OnClick(engine::Node* clicked) {
  DialogBase::OnClick(clicked);
  if (!clicked || clicked->name() != "Btn_Close") return;
  if (!mDone) {
    // Set before the action runs, so a second click on the button cannot pay the gold twice.
    // OnInit clears it for the next opening.
    mDone = true;
    if (type == kFarewell) Farewell();
    else Welcome();
  }
  Close();
}

void DialogNovice::Welcome() {
  auto* data = DataManager::Instance();
  if (data->IsGuide()) return;  // the guide runs once per account
  data->SetIsGuide(true);
  NoviceControl* control = NoviceControl::Create();
  if (!control) return;
  control->SetNoviceIndex(control->NoviceIndex() + 1);
  engine::Node* games = engine::Engine::Current().scene().FindNode("Games");
  engine::Node* seat = nullptr;
  if (games)
    games->Walk([&](engine::Node& n) {
      // While `seat` is null, later ShopPoint nodes are still tried; the first one that yields a
      // seat wins.
      if (!seat && n.name() == "ShopPoint") seat = n.Find("1/Shop0");
    });
  AIMgr::Instance()->NewRedInit(seat);
}

void DialogNovice::Farewell() {
  DotManager::Instance()->sendEvent("newMans_guide8", DottingType::Tga);
  auto* data = DataManager::Instance();
  data->SetGold(data->Gold() + kFarewellGold);
  // The gold is stored before the refresh, so the panel can show the new total; without a panel
  // the gold is credited all the same.
  if (PanelMain* panel = PanelMain::Instacne.Get()) panel->RefreshGoldText();
}
