#pragma once
// The small calls the store and boost dialogs share: tips, device toasts, product-analytics
// events, the click sound and a label's text by node name.

#include <string>

#include "analytics/DotManager.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

class EconomyUi {
 public:
  static void Tip(const std::string& text, const engine::SpritePtr& sprite = nullptr);
  static void Toast(const std::string& text);
  // Product analytics only.
  static void Track(const std::string& event, const DotManager::Properties& properties = nullptr);
  static void ClickSound();
  // Sets the text of the label named `name` under `root`; false when there is none.
  static bool SetText(engine::Node* root, const std::string& name, const std::string& text);
  static void SetShown(engine::Node* root, const std::string& name, bool shown);
  // "{0}" replaced by `value`, as the game's text formats are written.
  static std::string Format(const std::string& pattern, const std::string& value);
};
