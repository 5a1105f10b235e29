#pragma once
// A UI text label. Colour tags of the game's texts ("<color=#FF0000>...</color>") are kept
// in `text`; the renderer draws them as colours when richText is set.

#include <string>

#include "base/Color.h"
#include "engine/Node.h"

namespace engine {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

class Text : public ComponentOf<Text> {
  SNACK_COMPONENT(Text)
 public:
  std::string text;
  int fontSize = 28;
  base::Color color = base::Color::Black();
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool richText = true;
  bool bold = false;
  bool raycastTarget = false;
  // Outline drawn around the glyphs (used on the street's labels); alpha 0 = none.
  base::Color outlineColor = base::Color::Clear();

  void SetText(std::string value) { text = std::move(value); }
  bool WantsUpdate() const override { return false; }
  SNACK_RESET_BY_ASSIGNMENT(Text)
  void LoadFromJson(const nlohmann::json& j) override;
};

}  // namespace engine
