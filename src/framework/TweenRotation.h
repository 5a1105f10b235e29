#pragma once
// Tweens the node's local Euler angles in degrees, straight from one set of angles to the
// other, so a run can turn further than 360 degrees. With isClockwise the run goes between
// the two ends exchanged: from (0, 0, 0) to (0, 0, 359) played forward turns 359 -> 0.

#include "base/Vec3.h"
#include "framework/UITweener.h"

class TweenRotation : public UITweener {
  SNACK_COMPONENT(TweenRotation)
 public:
  base::Vec3 from;
  base::Vec3 to;
  bool isClockwise = false;

  std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<TweenRotation>(*this); }
  void Reset() override;
  void LoadFromJson(const nlohmann::json& fields) override;

 protected:
  void CaptureFound() override;
  void Apply(Point a, Point b, float t) override;
  bool SwapsEnds() const override { return isClockwise; }

 private:
  base::Vec3 found_;
};
