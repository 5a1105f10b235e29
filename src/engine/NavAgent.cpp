#include "engine/NavAgent.h"

#include <cmath>
#include <numbers>

#include "engine/UiJson.h"

namespace engine {

void NavAgent::SetDestination(base::Vec3 worldPosition) {
  destination_ = worldPosition;
  hasDestination_ = true;
  pathPending_ = true;
  headingCurrent_ = false;
}

void NavAgent::Warp(base::Vec3 worldPosition) {
  if (node()) node()->SetPosition(worldPosition);
  destination_ = worldPosition;
  hasPath_ = false;
  pathPending_ = false;
}

float NavAgent::remainingDistance() const {
  if (!hasDestination_ || !node()) return 0;
  base::Vec3 d = destination_ - node()->position();
  d.z = 0;
  return d.Length();
}

void NavAgent::Update(float deltaTime) {
  if (!hasDestination_) return;
  if (pathPending_) {
    // Planning takes one update: a straight segment on the open street.
    pathPending_ = false;
    hasPath_ = true;
    return;
  }
  if (isStopped || !hasPath_) return;
  const base::Vec3 here = node()->position();
  base::Vec3 to = destination_ - here;
  to.z = 0;
  const float distance = to.Length();
  if (distance <= stoppingDistance) {
    hasPath_ = false;
    return;
  }
  // On a straight segment the heading only changes when the segment does: a new destination,
  // or the node moved by something other than this agent (walkers' parents do not turn).
  if (!headingCurrent_ || node()->localPosition() != walkedTo_) {
    heading_ = static_cast<float>(std::fmod(std::atan2(-to.x, to.y) * 180.0 / std::numbers::pi + 360.0, 360.0));
    headingCurrent_ = true;
  }
  const float step = speed * deltaTime;
  if (step >= distance) {
    node()->SetPosition({destination_.x, destination_.y, here.z});
    hasPath_ = false;
  } else {
    node()->SetPosition(here + to * (step / distance));
  }
  walkedTo_ = node()->localPosition();
}

void NavAgent::LoadFromJson(const nlohmann::json& j) {
  uijson::ReadFloat(j, "speed", speed);
  uijson::ReadFloat(j, "stoppingDistance", stoppingDistance);
}

}  // namespace engine
