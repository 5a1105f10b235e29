#pragma once
// The floating tip of the template "Prefab/Tips": a text on a background, with an optional
// icon, that rises and fades out, then destroys itself.
//
// Template fields name the nodes it drives, under the tip's own node (the tip itself when
// the name is empty or is the tip's own name):
//   {"type": "TipsView", "Canvas": "", "Label": "Label", "TipsSprite": "TipsSprite", "Icon": "Icon"}
// The rise and the fade are the TweenPosition and TweenAlpha of the tip's node; their
// durations, end position and curves come from the template. The end of the fade ends the tip.

#include <functional>
#include <string>
#include <string_view>

#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/Text.h"

class TipsView : public engine::ComponentOf<TipsView> {
  SNACK_COMPONENT(TipsView)
 public:
  // The width in pixels of a text drawn in a text box's font, size and style. The renderer
  // installs one that asks the font; the default estimates a full em per CJK (non-ASCII)
  // character and half an em per ASCII character.
  using TextMeasure = std::function<float(std::string_view text, const engine::Text& box)>;
  static void SetTextMeasure(TextMeasure measure);
  static float EstimateTextWidth(std::string_view text, const engine::Text& box);

  engine::Canvas* Canvas = nullptr;
  engine::Text* Label = nullptr;
  engine::Image* TipsSprite = nullptr;
  engine::Image* Icon = nullptr;

  TipsView() = default;
  // A copy names the same nodes and finds its own on first use.
  TipsView(const TipsView& other);
  TipsView& operator=(const TipsView&) = delete;

  void StartTips(const std::string& content, const engine::SpritePtr& sprite = nullptr);
  float CalculateLengthOfText(std::string_view message, const engine::Text* tipText) const;
  // Ends the tip: its object is destroyed at the end of the frame.
  void ReturnPlayStop();

  bool WantsUpdate() const override { return false; }
  void LoadFromJson(const nlohmann::json& fields) override;

 private:
  void BindNodes();
  engine::Node* Named(const std::string& name) const;

  std::string canvasName_;
  std::string labelName_ = "Label";
  std::string spriteName_ = "TipsSprite";
  std::string iconName_ = "Icon";
  bool bound_ = false;
};
