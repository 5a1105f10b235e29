#include "ProgressionBot.h"

#include <vector>

#include "engine/PointerEvent.h"
#include "progression/NoviceControl.h"
#include "render/UiDrawList.h"

void ProgressionBot::Tick() {
  if (mEngine.time() < mNext) return;
  mNext = mEngine.time() + kInterval;
  if (TapDialogButton("DialogNovice", "Btn_Close")) return;
  TapInsideHole();
}

bool ProgressionBot::GuideCoversStreet() {
  if (!NoviceControl::HasInstance()) return false;
  engine::Image* mask = NoviceControl::Instance()->Maskimage.Get();
  return mask && mask->node()->ActiveInHierarchy();
}

bool ProgressionBot::TapDialogButton(const char* dialog, const char* button) {
  engine::Node* shown = mEngine.scene().FindNode(dialog);
  if (!shown || !shown->ActiveInHierarchy()) return false;
  engine::Node* target = nullptr;
  shown->Walk([&](engine::Node& n) {
    if (!target && n.name() == button && n.ActiveInHierarchy()) target = &n;
  });
  if (!target) return false;
  Click(*target);
  return true;
}

bool ProgressionBot::TapInsideHole() {
  if (!NoviceControl::HasInstance()) return false;
  NoviceControl* control = NoviceControl::Instance();
  engine::Image* mask = control->Maskimage.Get();
  if (!mask || !mask->node()->ActiveInHierarchy() || !control->HasHandler()) return false;
  const auto* hole = mask->node()->GetComponent<engine::MaskHole>();
  if (!hole || !hole->Cuts()) return false;
  // Where a finger would land, and what the renderer finds there.
  render::UiDrawList list;
  list.Build(render::UiDrawList::FindRoot(mEngine.scene()));
  engine::Node* hit = list.HitTest(hole->pos);
  if (!hit) return false;
  Click(*hit);
  return true;
}

void ProgressionBot::Click(engine::Node& node) {
  ++mGuideTaps;
  engine::Handle<engine::Node> handle(&node);
  mEngine.PostInput([handle] {
    engine::Node* n = handle.Get();
    if (!n || !n->ActiveInHierarchy()) return;
    std::vector<engine::Handle<engine::Component>> handlers;
    for (auto& component : n->components())
      if (dynamic_cast<engine::IPointerHandler*>(component.get())) handlers.emplace_back(component.get());
    const engine::PointerEventData click;
    for (auto& h : handlers) {
      engine::Component* c = h.Get();
      if (!c || c->destroyed() || !c->enabled()) continue;
      dynamic_cast<engine::IPointerHandler*>(c)->OnPointerClick(click);
    }
  });
}
