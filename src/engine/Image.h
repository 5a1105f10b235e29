#pragma once
// A UI picture: sprite, tint colour and fill amount (radial or horizontal fill is the
// renderer's; the game sets only the amount). The sprite path is kept so templates name it.

#include <string>

#include "base/Color.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

namespace engine {

class Image : public ComponentOf<Image> {
  SNACK_COMPONENT(Image)
 public:
  enum class Type { Simple, Sliced, Filled };

  SpritePtr sprite;
  std::string spritePath;  // as named by the template; sprite is loaded from it on demand
  base::Color color;
  float fillAmount = 1;
  Type type = Type::Simple;
  bool raycastTarget = true;
  bool preserveAspect = false;

  void SetSprite(SpritePtr s) {
    sprite = std::move(s);
    spritePath = sprite ? sprite->resourcePath : std::string();
  }
  // Sizes the node's rectangle to the sprite's natural size.
  void SetNativeSize() {
    if (sprite && node()) node()->rect().sizeDelta = {sprite->width, sprite->height};
  }
  bool WantsUpdate() const override { return false; }
  SNACK_RESET_BY_ASSIGNMENT(Image)
  void LoadFromJson(const nlohmann::json& j) override;
};

}  // namespace engine
