#pragma once
// The walker agent: walks its node in a straight segment on the street plane to the
// destination at `speed` world units per second. A new destination (or a path request)
// leaves the path pending until the agent's next update plans it. The heading angle is the
// counter-clockwise rotation about the screen axis from "up" to the walking direction, in
// degrees in [0, 360): 45 walks up-left, 135 down-left, 225 down-right, 315 up-right.
//
// Put the agent on the node before the components that read it, so that in one frame it
// moves first and they see where it arrived.

#include "base/Vec3.h"
#include "engine/Node.h"

namespace engine {

class NavAgent : public ComponentOf<NavAgent> {
  SNACK_COMPONENT(NavAgent)
 public:
  float speed = 1;
  float stoppingDistance = 0.01f;
  bool isStopped = false;

  void SetDestination(base::Vec3 worldPosition);
  // Plans the path to the current destination again on the next update.
  void RequestPath() { pathPending_ = hasDestination_; }
  base::Vec3 destination() const { return destination_; }
  bool pathPending() const { return pathPending_; }
  bool hasPath() const { return hasPath_; }
  float remainingDistance() const;
  // Arrived (within the stopping distance) with no planning pending.
  bool reachedEndOfPath() const { return !pathPending_ && remainingDistance() <= stoppingDistance; }
  float headingDegrees() const { return heading_; }
  // Teleports the node (placement without walking).
  void Warp(base::Vec3 worldPosition);

  void Update(float deltaTime) override;
  void LoadFromJson(const nlohmann::json& j) override;

 private:
  base::Vec3 destination_;
  bool hasDestination_ = false;
  bool pathPending_ = false;
  bool hasPath_ = false;
  float heading_ = 0;
  bool headingCurrent_ = false;
  base::Vec3 walkedTo_;  // the local position this agent last gave its node
};

}  // namespace engine
