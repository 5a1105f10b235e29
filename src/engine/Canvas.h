#pragma once
// A drawing canvas: the node and its subtree draw at `sortingOrder` on `sortingLayerName`
// when overrideSorting is set (or when it is a root canvas); otherwise they draw with the
// nearest canvas above.

#include <string>

#include "engine/Node.h"

namespace engine {

class Canvas : public ComponentOf<Canvas> {
  SNACK_COMPONENT(Canvas)
 public:
  bool overrideSorting = false;
  int sortingOrder = 0;
  std::string sortingLayerName = "Default";

  bool WantsUpdate() const override { return false; }
  void LoadFromJson(const nlohmann::json& j) override;
};

// Marks a canvas that receives pointer input (hit tests stop at canvases without one).
class GraphicRaycaster : public ComponentOf<GraphicRaycaster> {
  SNACK_COMPONENT(GraphicRaycaster)
 public:
  bool WantsUpdate() const override { return false; }
};

}  // namespace engine
