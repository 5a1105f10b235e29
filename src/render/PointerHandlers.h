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
};

}  // namespace render
