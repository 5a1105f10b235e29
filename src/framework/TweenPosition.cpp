/*
 * UITweener chooses the two ends and the eased progress; this class resolves them against from, to
 * and the captured position, then moves the node there.
 */
#include "framework/TweenPosition.h"

#include "engine/UiJson.h"

void TweenPosition::Reset() { from = to = node()->localPosition(); }

void TweenPosition::CaptureFound() { found_ = node()->localPosition(); }

void TweenPosition::Apply(Point a, Point b, float t) {
  node()->SetLocalPosition(Mix(Pick(a, from, to, found_), Pick(b, from, to, found_), t));
}

void TweenPosition::LoadFromJson(const nlohmann::json& fields) {
  UITweener::LoadFromJson(fields);
  engine::uijson::ReadVec3(fields, "from", from);
  engine::uijson::ReadVec3(fields, "to", to);
}
