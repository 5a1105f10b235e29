#pragma once
// A picture drawn in the street (world space), ordered by sorting layer and order.

#include <string>

#include "base/Color.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

namespace engine {

class SpriteRenderer final : public ComponentOf<SpriteRenderer> {
  SNACK_COMPONENT(SpriteRenderer)
 public:
  SpritePtr sprite;
  std::string spritePath;
  base::Color color;
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  bool flipX = false;
  // World units per sprite pixel.
  float pixelsPerUnit = 100;

  bool WantsUpdate() const override { return false; }
  SNACK_RESET_BY_ASSIGNMENT(SpriteRenderer)
  void LoadFromJson(const nlohmann::json& j) override;
};

}  // namespace engine
