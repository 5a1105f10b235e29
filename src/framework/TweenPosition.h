#pragma once
// Tweens the node's local position (dialogs flying in, the tip rising).

#include "base/Vec3.h"
#include "framework/UITweener.h"

class TweenPosition : public UITweener {
  SNACK_COMPONENT(TweenPosition)
 public:
  base::Vec3 from;
  base::Vec3 to;

  std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<TweenPosition>(*this); }
  void Reset() override;
  void LoadFromJson(const nlohmann::json& fields) override;

 protected:
  void CaptureFound() override;
  void Apply(Point a, Point b, float t) override;

 private:
  base::Vec3 found_;
};
