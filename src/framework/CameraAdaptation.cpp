#include "framework/CameraAdaptation.h"

#include "engine/Camera.h"
#include "engine/Screen.h"

float CameraAdaptation::OrthographicSizeFor(float heightByWidth) {
  // Below 1.6 (wide phones and tablets) the street's height binds, above it its width.
  return heightByWidth < 1.6f ? heightByWidth * 5.3999996f : heightByWidth * 3.8231332f;
}

void CameraAdaptation::Start() {
  auto* camera = node()->GetComponent<engine::Camera>();
  if (!camera || engine::Screen::width() <= 0) return;
  const float ratio = static_cast<float>(engine::Screen::height()) / static_cast<float>(engine::Screen::width());
  camera->orthographicSize = OrthographicSizeFor(ratio);
}
