#pragma once
// The enabled pointer handlers of a node, the ones a pointer event on it reaches.

#include <vector>

#include "engine/Node.h"
#include "engine/PointerEvent.h"

namespace render {

class PointerHandlers {
 public:
  static std::vector<engine::IPointerHandler*> Of(const engine::Node& node) {
    std::vector<engine::IPointerHandler*> out;
    for (auto& c : node.components())
      if (!c->destroyed() && c->enabled())
        if (auto* h = dynamic_cast<engine::IPointerHandler*>(c.get())) out.push_back(h);
    return out;
  }
  static bool Has(const engine::Node& node) {
    for (auto& c : node.components())
      if (!c->destroyed() && c->enabled() && dynamic_cast<engine::IPointerHandler*>(c.get())) return true;
    return false;
  }
  // Whether a handler of the node takes the drags and wheel turns of its subtree.
  static bool TakesDrags(const engine::Node& node) {
    for (auto& c : node.components())
      if (!c->destroyed() && c->enabled())
        if (auto* h = dynamic_cast<engine::IPointerHandler*>(c.get()); h && h->TakesDrags()) return true;
    return false;
  }
  // The node itself or its nearest ancestor that takes drags; null when there is none.
  static engine::Node* DragTaker(engine::Node* node) {
    for (engine::Node* n = node; n; n = n->parent())
      if (TakesDrags(*n)) return n;
    return nullptr;
  }
};

}  // namespace render
