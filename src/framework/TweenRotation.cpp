/*
 * Gives UITweener's run its angles: the ends are picked from from, to or the captured angles and
 * mixed without wrapping, so 0 to 720 gives 180 at t 0.25.
 */
#include "framework/TweenRotation.h"

#include "engine/UiJson.h"

void TweenRotation::Reset() { from = to = node()->localEulerAngles(); }

void TweenRotation::CaptureFound() { found_ = node()->localEulerAngles(); }

void TweenRotation::Apply(Point a, Point b, float t) {
  node()->SetLocalEulerAngles(Mix(Pick(a, from, to, found_), Pick(b, from, to, found_), t));
}

void TweenRotation::LoadFromJson(const nlohmann::json& fields) {
  UITweener::LoadFromJson(fields);
  engine::uijson::ReadVec3(fields, "from", from);
  engine::uijson::ReadVec3(fields, "to", to);
  // Acts through SwapsEnds, which Play reads to order the ends and Tick reads again for later
  // legs; from and to stay as loaded.
  engine::uijson::ReadBool(fields, "isClockwise", isClockwise);
}
