#pragma once
// Fits the street camera on its node to the screen's shape when it starts: the camera shows
// a fixed width of the street and as much of its height as the screen's shape allows.

#include "engine/Node.h"

class CameraAdaptation : public engine::ComponentOf<CameraAdaptation> {
  SNACK_COMPONENT(CameraAdaptation)
 public:
  // The orthographic size for a screen of that height-to-width ratio.
  static float OrthographicSizeFor(float heightByWidth);

  void Start() override;
  bool WantsUpdate() const override { return false; }
};
