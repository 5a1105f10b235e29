#pragma once
// The walker agent: walks its node in a straight segment on the street plane to the
// destination at `speed` world units per second. A new destination (or a path request)
// leaves the path pending until the agent's next update plans it. The heading angle is the
// counter-clockwise rotation about the screen axis from "up" to the walking direction, in
// degrees in [0, 360): 45 walks up-left, 135 down-left, 225 down-right, 315 up-right.
//
// A walk is a run along one straight segment at one speed: from where the run starts, its
// direction, length and step are worked out once, and after n frames the walker stands at
// start + direction x n steps, its distance left is length - n steps; the run ends on the
// frame that finds it within the stopping distance (it stays where it is) or within one step
// (it steps onto the destination). A new destination, a change of speed or of stopping, or
// the node placed by someone else starts a new run from where the walker stands.
//
// Put the agent on the node before the components that read it, so that in one frame it
// moves first and they see where it arrived.
//
// Moved by events (MoveByEvents, before the agent starts): the agent leaves the frame walk
// and works out from the scene's frame count where the run has put it when someone asks:
// the node's position (drawing, a test), the distance, the heading or arrival. A crowd of
// walkers then costs nothing per frame while nobody looks. Its frame counts as taken at the
// start of the frame walk. In this mode change the speed and stopping through SetSpeed and
// SetStopped, keep the walker's ancestors where they are while it walks, and keep its node
// active. Either way a walk gives the same places, frame for frame.

#include <cstdint>

#include "base/Vec3.h"
#include "engine/Node.h"

namespace engine {

class NavAgent final : public ComponentOf<NavAgent>, private PositionSource {
  SNACK_COMPONENT(NavAgent)
 public:
  float speed = 1;
  float stoppingDistance = 0.01f;
  bool isStopped = false;

  NavAgent() = default;
  // A copy is a new agent: it keeps the settings, not the walk or the mode.
  NavAgent(const NavAgent& other);
  NavAgent& operator=(const NavAgent&) = default;
  ~NavAgent() override;
  // Reset as a new copy: the settings, not the walk.
  bool Resettable() const override { return typeid(*this) == typeid(NavAgent); }
  bool ResetToCopyOf(const Component& original) override { return AssignCopyOf(original); }

  void SetDestination(base::Vec3 worldPosition);
  // Plans the path to the current destination again on the next update.
  void RequestPath();
  base::Vec3 destination() const { return destination_; }
  bool pathPending() const;
  bool hasPath() const;
  // Along the current run, the run's own distance left; otherwise the distance to the
  // destination on the street plane.
  float remainingDistance() const;
  // Arrived (within the stopping distance) with no planning pending.
  bool reachedEndOfPath() const { return !pathPending() && remainingDistance() <= stoppingDistance; }
  float headingDegrees() const;
  // Teleports the node (placement without walking).
  void Warp(base::Vec3 worldPosition);
  void SetSpeed(float unitsPerSecond);
  void SetStopped(bool stopped);

  // Leaves the frame walk and moves by events (see above). False once the agent has started.
  bool MoveByEvents();
  bool movesByEvents() const { return events_; }
  // Moved by events: how many more frames until the agent stands within its stopping
  // distance of the destination with nothing pending (0: it does now; -1: it will not, being
  // stopped or without a destination).
  int64_t FramesToArrival() const;
  // Counts every change from outside the walk (destination, path, speed, stop, placement):
  // what was worked out from the walk holds while it stays the same.
  uint64_t changes() const { return changes_; }
  // Woken (Component::WakeUp) at every change: a component that sleeps on this agent's walk.
  void WakeOnChange(Component* sleeper) { sleeper_ = sleeper; }
  // Moved by events: the heading stays as it is for the rest of this walk unless something
  // changes (nothing pending, and the walk has turned towards its destination or stands).
  bool headingSettled() const;

  bool WantsUpdate() const override { return !events_; }
  void Update(float deltaTime) override;
  void OnDestroy() override;
  void LoadFromJson(const nlohmann::json& j) override;

 private:
  // One straight run, worked out when it starts.
  struct Run {
    base::Vec3 start;      // world
    base::Vec3 direction;  // unit, on the street plane
    float length = 0;      // from start to the destination on the street plane
    float step = 0;        // per frame
    uint64_t arrival = 0;  // frames until it stands within the stopping distance
    uint64_t end = 0;      // frames until the frame that ends the run
    bool steps = false;    // the run moves at all (its first frame finds it out of reach)
    float LeftAfter(uint64_t frames) const { return length - static_cast<float>(frames) * step; }
  };
  Run MakeRun(base::Vec3 start, float step) const;
  // Where the run has put the walker after `frames` frames (at most run.end).
  base::Vec3 WorldAfter(const Run& run, uint64_t frames) const;
  base::Vec3 LocalOf(base::Vec3 world) const;
  float StepLength(float deltaTime) const { return speed * deltaTime; }
  static float PlaneDistance(base::Vec3 from, base::Vec3 to);

  void SyncPosition() override;
  void PositionWritten() override;
  // Moved by events: brings the walk up to the scene's current frame.
  void CatchUp() const;
  // Moved by events: the walk goes on from the node's current place with the frame after `frame`.
  void BeginRun(uint64_t frame) const;
  uint64_t Frames() const;
  base::Vec3 WorldOf(base::Vec3 local) const;

  base::Vec3 destination_;
  bool hasDestination_ = false;
  mutable bool pathPending_ = false;
  mutable bool hasPath_ = false;
  mutable float heading_ = 0;
  mutable bool headingCurrent_ = false;
  base::Vec3 walkedTo_;  // the local position this agent last gave its node

  // The current run and how many of its frames are taken; while it is valid the distance
  // left is the run's (a run that ended stays valid until something changes).
  mutable Run run_;
  mutable bool runValid_ = false;
  mutable uint64_t runFrames_ = 0;

  // Moved by events: the walk as of frame syncedFrame_. Everything the frames would have
  // changed is worked out on demand, so these change in const queries.
  bool events_ = false;
  uint64_t changes_ = 0;
  Handle<Component> sleeper_;
  void Changed() {
    ++changes_;
    if (Component* c = sleeper_.Get()) c->WakeUp();
  }
  mutable const Scene* scene_ = nullptr;  // whose frames syncedFrame_ counts
  mutable uint64_t syncedFrame_ = 0;
  mutable uint64_t planFrame_ = 0;  // pending: the frame whose update plans
  mutable bool running_ = false;    // frames after runBase_ walk
  mutable uint64_t runBase_ = 0;
  mutable bool plainParents_ = true;  // every ancestor leaves positions as they are
  mutable base::Vec3 world_;          // where the node is as of syncedFrame_ (world)
  mutable base::Vec3 local_;          // the same, local
};

}  // namespace engine
