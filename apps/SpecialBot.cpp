/*
 * Each Tick handles one situation: with a dialog open it deals with that dialog or leaves it
 * alone, otherwise it looks for one thing to tap on the main panel or in the street. Taps go
 * through the caller's callback. mAskedIn and mAskedAt carry a request from one Tick to the next,
 * so TakeOrLeave can tell a fresh dialog from one whose video is still awaited.
 */
#include "SpecialBot.h"

#include "data/records/DataManager.h"
#include "framework/DialogMgr.h"
#include "screens/DialogPromotion.h"
#include "screens/PanelMain.h"
#include "street/CustomerSpecial.h"
#include "street/PromotionManager.h"

namespace {
// Gives the first active node of that name, or null; a hidden button counts as absent, and so does
// everything under a null root.
engine::Node* Under(engine::Node* root, const char* name) {
  engine::Node* found = nullptr;
  if (root)
    root->Walk([&](engine::Node& n) {
      if (!found && n.name() == name && n.ActiveInHierarchy()) found = &n;
    });
  return found;
}
}  // namespace

void SpecialBot::Tick(engine::Engine& engine, const Tap& tap) {
  constexpr auto kMe = DialogTurns::Player::Special;
  if (DialogTurns::AnyOpen()) {
    DialogBase* top = DialogTurns::Top();
    if (!top || !mTurns.Adopt(kMe)) return;  // another player's dialog
    if (top->type() == DialogName::DialogSpecialCustomer) {
      if (mVideos) TakeOrLeave(engine, top->node(), "Btn_AddSpecial", "Btn_Close", tap);
      else if (engine::Node* close = Under(top->node(), "Btn_Close")) tap(*close);
    } else if (DialogPromotion* sale = DialogPromotion::Instacne.Get(); sale && sale->ShowsResult()) {
      if (mVideos) TakeOrLeave(engine, sale->node(), "Btn_Rv", "Btn_Close", tap);
      else if (engine::Node* close = Under(sale->node(), "Btn_Close")) tap(*close);
    }
    return;
  }
  // With no dialog open the old request is dropped, so the next dialog gets its own request and
  // its full wait.
  mAskedIn.Reset();
  const PromotionManager& pot = *PromotionManager::Instance();
  PanelMain* panel = PanelMain::Instacne.Get();
  if (!panel || pot.isPromotionOpen) return;
  engine::Node* target = nullptr;
  // Full hearts come first: if the button is hidden then, no bubble is looked for in this round
  // either.
  if (DataManager::Instance()->redHeartNow() >= pot.GetMaxNum()) target = Under(panel->skin(), "Btn_Promotion");
  else if (mVideos) target = WaitingBubble(engine);
  if (!target || !mTurns.MayOpen(kMe)) return;
  tap(*target);
}

engine::Node* SpecialBot::WaitingBubble(engine::Engine& engine) {
  engine::Node* street = engine.scene().FindNode("Games");
  engine::Node* found = nullptr;
  if (street)
    street->Walk([&](engine::Node& n) {
      if (found) return;
      auto* special = n.GetComponent<CustomerSpecial>();
      if (!special || special->isClick) return;
      if (engine::Node* bubble = special->Tips.Get(); bubble && bubble->ActiveInHierarchy()) found = bubble;
    });
  return found;
}

void SpecialBot::TakeOrLeave(engine::Engine& engine, engine::Node* dialog, const char* take, const char* leave,
                             const Tap& tap) {
  // The clock starts only with a real tap: while the take button is missing nothing is noted.
  // Asked at 100 s, the dialog is left from 160 s on.
  if (mAskedIn.Get() != dialog) {
    if (engine::Node* button = Under(dialog, take)) {
      tap(*button);
      mAskedIn = dialog;
      mAskedAt = engine.time();
    }
    return;
  }
  if (engine.time() - mAskedAt < kGiveUpSeconds) return;
  if (engine::Node* button = Under(dialog, leave)) tap(*button);
  mAskedIn.Reset();
}
