#pragma once
// Tweens the opacity of the node's canvas group (dialogs fading in, the tip fading out).
// A node without a canvas group gets one when the tween first needs it.

#include "engine/CanvasGroup.h"
#include "framework/UITweener.h"

class TweenAlpha : public UITweener {
  SNACK_COMPONENT(TweenAlpha)
 public:
  float from = 0;
  float to = 1;

  std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<TweenAlpha>(*this); }
  void Reset() override;
  void LoadFromJson(const nlohmann::json& fields) override;

 protected:
  void CaptureFound() override;
  void Apply(Point a, Point b, float t) override;

 private:
  engine::CanvasGroup& Group();
  float found_ = 1;
};
