#pragma once
// Tweens the node's local scale (dialogs growing from the centre). Playing it activates the
// node, so a hidden skin can be grown into view.

#include "base/Vec3.h"
#include "framework/UITweener.h"

class TweenScale : public UITweener {
  SNACK_COMPONENT(TweenScale)
 public:
  base::Vec3 from = base::Vec3::One();
  base::Vec3 to = base::Vec3::One();

  std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<TweenScale>(*this); }
  void Reset() override;
  void LoadFromJson(const nlohmann::json& fields) override;

 protected:
  void OnPlay() override;
  void CaptureFound() override;
  void Apply(Point a, Point b, float t) override;

 private:
  base::Vec3 found_ = base::Vec3::One();
};
