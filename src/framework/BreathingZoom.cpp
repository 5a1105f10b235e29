/*
 * Adds a small sine step to `size` on each update and uses its magnitude as the x and y scale.
 */
#include "framework/BreathingZoom.h"

#include <cmath>

void BreathingZoom::Update(float deltaTime) {
  time += deltaTime;
  size += std::sin(time * 10) * 0.003f;
  const float s = std::fabs(size);
  node()->SetLocalScale({s, s, 0});
}
