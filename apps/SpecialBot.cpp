#include "SpecialBot.h"

#include "data/records/DataManager.h"
#include "framework/DialogMgr.h"
#include "screens/DialogPromotion.h"
#include "screens/PanelMain.h"
#include "street/PromotionManager.h"

namespace {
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
  if (DialogBase* offer = DialogMgr::Instance()->Find(DialogName::DialogSpecialCustomer);
      offer && DialogMgr::Instance()->IsShowDialog(DialogName::DialogSpecialCustomer)) {
    TakeOrLeave(engine, offer->node(), "Btn_AddSpecial", "Btn_Close", tap);
    return;
  }
  if (DialogPromotion* sale = DialogPromotion::Instacne.Get()) {
    if (sale->ShowsResult()) TakeOrLeave(engine, sale->node(), "Btn_Rv", "Btn_Close", tap);
    return;
  }
  mAskedIn.Reset();
  const PromotionManager& pot = *PromotionManager::Instance();
  PanelMain* panel = PanelMain::Instacne.Get();
  if (!panel || pot.isPromotionOpen || DialogMgr::Instance()->IsShowDialog()) return;
  if (DataManager::Instance()->redHeartNow() < pot.GetMaxNum()) return;
  if (engine::Node* button = Under(panel->skin(), "Btn_Promotion")) tap(*button);
}

void SpecialBot::TakeOrLeave(engine::Engine& engine, engine::Node* dialog, const char* take, const char* leave,
                             const Tap& tap) {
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
