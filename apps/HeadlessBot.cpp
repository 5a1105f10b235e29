#include "HeadlessBot.h"

#include <vector>

#include "engine/Button.h"
#include "engine/PointerEvent.h"
#include "street/CustomerHeart.h"
#include "street/CustomerReward.h"

bool HeadlessBot::ParseKind(const std::string& text, Kind& kind) {
  if (text == "idle") kind = Kind::Idle;
  else if (text == "casual") kind = Kind::Casual;
  else if (text == "active") kind = Kind::Active;
  else return false;
  return true;
}

void HeadlessBot::Tick() {
  AcceptAgreement();
  mProgression.Tick();
  mEconomy.Tick();
  if (mKind == Kind::Idle || mEngine.time() < mNextTap) return;
  mNextTap = mEngine.time() + kTapInterval;
  TapStreet();
}

void HeadlessBot::AcceptAgreement() {
  if (mAccepted) return;
  engine::Node* prompt = mEngine.scene().FindNode("Vc");
  if (!prompt || !prompt->ActiveInHierarchy()) return;
  engine::Node* accept = prompt->Find("Btn_Go");
  if (!accept) {
    prompt->Walk([&](engine::Node& n) {
      if (!accept && n.name() == "Btn_Go") accept = &n;
    });
  }
  if (!accept) return;
  Tap(*accept);
  mAccepted = true;
}

void HeadlessBot::TapStreet() {
  engine::Node* street = mEngine.scene().FindNode("Games");
  if (!street || ProgressionBot::GuideCoversStreet()) return;
  // Collect first: a tap may destroy the tapped object or add new ones.
  std::vector<engine::Handle<engine::Node>> targets;
  street->Walk([&](engine::Node& n) {
    if (!n.ActiveInHierarchy()) return;
    const bool bubble = n.GetComponent<engine::Button>() != nullptr;  // an order bubble
    const bool pile = n.GetComponent<CustomerReward>() != nullptr;
    const bool heart = n.GetComponent<CustomerHeart>() != nullptr;
    if (bubble || pile || heart) targets.emplace_back(&n);
  });
  for (auto& target : targets)
    if (engine::Node* node = target.Get(); node && node->ActiveInHierarchy()) Tap(*node);
}

// The way the renderer delivers a tap: a click event to every pointer handler on the node,
// at the start of the next step.
void HeadlessBot::Tap(engine::Node& node) {
  ++mTaps;
  engine::Handle<engine::Node> handle(&node);
  mEngine.PostInput([handle] {
    engine::Node* n = handle.Get();
    if (!n || !n->ActiveInHierarchy()) return;
    // Handlers may add or remove components: take the list first.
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
