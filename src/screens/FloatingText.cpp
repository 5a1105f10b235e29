/*
 * Makes a short-lived node from a template, fills in its labels and places it over a world point,
 * then leaves it to a tween that raises and destroys it.
 */
#include "screens/FloatingText.h"

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Text.h"
#include "framework/ResourceMgr.h"
#include "screens/ScreenSpace.h"

engine::Node* FloatingText::Show(engine::Node* parent) const {
  engine::Node* shown = ResourceMgr::GetInstance()->CreateObject(templatePath);
  if (!shown) return nullptr;
  shown->SetParent(parent);
  shown->SetName(name);
  shown->SetLocalScale({1, 1, 1});
  for (const auto& [child, text] : labels) {
    engine::Node* label = nullptr;
    // A named copy: lambdas capturing structured bindings are not accepted by every compiler.
    const std::string& childName = child;
    // The first node with the name wins; a name not found, or a node without a Text, is skipped.
    shown->Walk([&](engine::Node& n) {
      if (!label && n.name() == childName) label = &n;
    });
    if (auto* t = label ? label->GetComponent<engine::Text>() : nullptr) t->SetText(text);
  }
  if (sortingOrder) {
    auto* canvas = shown->GetComponent<engine::Canvas>();
    if (!canvas) canvas = shown->AddComponent<engine::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingLayerName = "UI";
    canvas->sortingOrder = *sortingOrder;
  }
  auto& engine = engine::Engine::Current();
  const base::Vec2 start = ScreenSpace::WorldToAnchored(at, parent);
  shown->rect().anchoredPosition = start;
  // The rise is scaled from world to canvas units: at 100 canvas units per world unit, 0.5 moves
  // it up by 50.
  const base::Vec2 end = start + base::Vec2(0, rise * ScreenSpace::CanvasPerWorld());
  // The handle gives null if the node is destroyed before the tween ends, as with its parent.
  const engine::Handle<engine::Node> held(shown);
  engine.tweens().MoveAnchored(shown, end, duration).SetEase(engine::Ease::Linear).OnComplete([held] {
    if (engine::Node* done = held.Get()) engine::Engine::Current().scene().Destroy(done);
  });
  return shown;
}
