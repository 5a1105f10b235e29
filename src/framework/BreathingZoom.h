#pragma once
// A slow pulse of the node's scale around 1 (the claimable street level-up item). Enabling
// and disabling the component switches it on and off; it carries on from where it was.

#include "engine/Node.h"

class BreathingZoom : public engine::ComponentOf<BreathingZoom> {
  SNACK_COMPONENT(BreathingZoom)
 public:
  float time = 0;
  float size = 1;

  void Update(float deltaTime) override;
};
