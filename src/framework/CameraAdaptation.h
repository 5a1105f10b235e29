#pragma once
// Fits the street camera on its node to the screen's shape when it starts: the taller the
// screen, the more of the street's height the camera shows, so its width always fits.

#include "engine/Node.h"

class CameraAdaptation : public engine::ComponentOf<CameraAdaptation> {
  SNACK_COMPONENT(CameraAdaptation)
 public:
  // The orthographic size for a screen of that height-to-width ratio.
  static float OrthographicSizeFor(float heightByWidth);

  void Start() override;
  bool WantsUpdate() const override { return false; }
};
