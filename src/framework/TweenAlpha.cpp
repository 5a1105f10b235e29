/*
 * Fades a node through the alpha of its CanvasGroup, which is added when first needed; Apply mixes
 * between two points, each picked from the start, end or captured alpha.
 */
#include "framework/TweenAlpha.h"

#include "engine/UiJson.h"
#include "framework/ComponentEx.h"

engine::CanvasGroup& TweenAlpha::Group() { return *ComponentEx::GetOrAddComponent<engine::CanvasGroup>(node()); }

// Both ends take the current alpha, so they start out equal.
void TweenAlpha::Reset() { from = to = Group().alpha; }

void TweenAlpha::CaptureFound() { found_ = Group().alpha; }

void TweenAlpha::Apply(Point a, Point b, float t) {
  Group().alpha = Mix(Pick(a, from, to, found_), Pick(b, from, to, found_), t);
}

void TweenAlpha::LoadFromJson(const nlohmann::json& fields) {
  UITweener::LoadFromJson(fields);
  engine::uijson::ReadFloat(fields, "from", from);
  engine::uijson::ReadFloat(fields, "to", to);
}
