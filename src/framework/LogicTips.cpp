/*
 * Builds a tip from its prefab, places it on the Tips layer and hands text and sprite to its view.
 */
#include "framework/LogicTips.h"

#include "framework/DialogMgr.h"
#include "framework/LayerMgr.h"
#include "framework/ResourceMgr.h"
#include "framework/TweenPosition.h"
#include "framework/ViewRegistry.h"

void LogicTips::Awake() { mTipsQueue.clear(); }

void LogicTips::OnDestroy() { mTipsQueue.clear(); }

void LogicTips::AddTips(const std::string& content, const engine::SpritePtr& sprite) {
  ViewRegistry::RegisterComponents();
  if (engine::Node* tip = ResourceMgr::GetInstance()->CreateObject(kTipsPath, true)) {
    LayerMgr::GetInstance()->SetLayer(tip, LayerType::Tips);
    const base::Vec3 start{0, kTipY, 0};
    tip->SetLocalPosition(start);
    tip->SetLocalScale({1, 1, 1});
    tip->SetLocalEulerAngles({0, 0, 0});
    // The tween starts from its own stored position, so it must match the one set above.
    if (auto* rise = tip->GetComponent<TweenPosition>()) rise->from = start;
    if (auto* view = tip->GetComponent<TipsView>()) {
      view->StartTips(content, sprite);
      lastTips_ = view;
    }
  }
  // Compared with the whole text, and reached even when no tip object was created.
  if (content == kNoGoldTip) DialogMgr::Instance()->ShowDialog(DialogName::DialogInvestment, {});
}
