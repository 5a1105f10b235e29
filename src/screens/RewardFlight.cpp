/*
 * Sends pooled icons from one world point to another and reports each landing. Launch loads the
 * template, takes the icons from ObjPool, raises them through SetDrawOrder and hands each to a
 * tween, whose completion reports the landing and returns the icon under the tag it was taken
 * with. The target is read once per launch, so icons already flying do not follow a target that
 * moves.
 */
#include "screens/RewardFlight.h"

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/SpriteRenderer.h"
#include "framework/AssetTypes.h"
#include "framework/LogUtils.h"
#include "framework/ObjPool.h"
#include "framework/ResourceMgr.h"
#include "screens/MainPanelHooks.h"

void RewardFlight::SetDrawOrder(engine::Node* icon, int order) {
  if (!icon) return;
  icon->Walk([order](engine::Node& n) {
    for (auto* sprite : n.GetComponents<engine::SpriteRenderer>()) {
      sprite->sortingLayerName = "UI";
      sprite->sortingOrder = order;
    }
    for (auto* canvas : n.GetComponents<engine::Canvas>()) {
      canvas->overrideSorting = true;
      canvas->sortingLayerName = "UI";
      canvas->sortingOrder = order;
    }
  });
}

bool RewardFlight::Launch() const {
  auto prefab = ResourceMgr::GetInstance()->Load<Prefab>(templatePath);
  if (!prefab || !prefab->root) {
    LogUtils::LogWarn("RewardFlight", "no icon template", templatePath);
    return false;
  }
  ObjPool* pool = ObjPool::Instance();
  auto& engine = engine::Engine::Current();
  const base::Vec3 to = (target ? target() : base::Vec3()) + kTargetOffset;
  for (int j = 0; j < kIconCount; ++j) {
    engine::Node* icon = pool->OutPool(prefab->root.get(), poolTag, j == 0 ? firstParent : nullptr);
    // A skipped icon never reports its index, so onArrive must not count on seven calls.
    if (!icon) continue;
    if (j == 0) icon->SetName(firstName);
    icon->SetPosition(from);
    SetDrawOrder(icon, sortingOrder);
    MainPanelHooks::Instance()->Street().MarkTapped(icon);
    // The tween finishes after Launch has returned, so its callback captures copies instead of
    // this object's members, and a handle it can test before pooling the icon.
    const engine::Handle<engine::Node> held(icon);
    const std::string tag = poolTag;
    auto arrive = onArrive;
    engine.tweens()
        .MoveWorld(icon, to, kFirstDuration + kStepDuration * j)
        .SetEase(engine::Ease::Linear)
        .OnComplete([held, tag, arrive, j] {
          if (arrive) arrive(j);
          if (engine::Node* landed = held.Get()) ObjPool::Instance()->EnterPool(landed, tag);
        });
  }
  return true;
}
