#include "framework/FrameworkComponents.h"

#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "framework/BreathingZoom.h"
#include "framework/ButtonEx.h"
#include "framework/CameraAdaptation.h"
#include "framework/TextLine.h"
#include "framework/TweenAlpha.h"
#include "framework/TweenPosition.h"
#include "framework/TweenRotation.h"
#include "framework/TweenScale.h"

namespace {
template <typename T>
void Add() {
  engine::ComponentRegistry::Register(T::kTypeName, [] { return std::make_unique<T>(); });
}
}  // namespace

// Explicit rather than by static registrars: this library is linked statically, and an
// object file that nothing names would be left out together with its registrar.
void FrameworkComponents::Register() {
  Add<engine::Camera>();
  Add<ButtonEx>();
  Add<TweenPosition>();
  Add<TweenScale>();
  Add<TweenRotation>();
  Add<TweenAlpha>();
  Add<BreathingZoom>();
  Add<CameraAdaptation>();
  Add<TextLine>();
}
