/*
 * Gives UITweener's run its scale, picking each end from from, to or the captured value.
 */
#include "framework/TweenScale.h"

#include "engine/UiJson.h"

void TweenScale::Reset() { from = to = node()->localScale(); }

// Play calls this before the delay starts, so a hidden node is already active while the delay
// runs.
void TweenScale::OnPlay() { node()->SetActive(true); }

void TweenScale::CaptureFound() { found_ = node()->localScale(); }

void TweenScale::Apply(Point a, Point b, float t) {
  node()->SetLocalScale(Mix(Pick(a, from, to, found_), Pick(b, from, to, found_), t));
}

void TweenScale::LoadFromJson(const nlohmann::json& fields) {
  UITweener::LoadFromJson(fields);
  engine::uijson::ReadVec3(fields, "from", from);
  engine::uijson::ReadVec3(fields, "to", to);
}
