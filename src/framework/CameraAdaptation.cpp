#include "framework/CameraAdaptation.h"

#include "engine/Camera.h"
#include "engine/Screen.h"

float CameraAdaptation::OrthographicSizeFor(float heightByWidth) {
  // Either way the view's width (2 x size / ratio) is fixed: 10.8 world units on screens
  // wider than 1 : 1.6 (tablets, older phones), 7.65 on taller ones.
  return heightByWidth < 1.6f ? heightByWidth * 5.3999996f : heightByWidth * 3.8231332f;
}

void CameraAdaptation::Start() {
  auto* camera = node()->GetComponent<engine::Camera>();
  if (!camera || engine::Screen::width() <= 0) return;
  const float ratio = static_cast<float>(engine::Screen::height()) / static_cast<float>(engine::Screen::width());
  camera->orthographicSize = OrthographicSizeFor(ratio);
}
