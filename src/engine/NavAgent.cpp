#include "engine/NavAgent.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/UiJson.h"

namespace engine {
namespace {

float HeadingFor(base::Vec3 to) {
  return static_cast<float>(std::fmod(std::atan2(-to.x, to.y) * 180.0 / std::numbers::pi + 360.0, 360.0));
}

// A walk can only end or go on; a bound keeps a fault (a zero speed) from looping for ever.
constexpr int64_t kMaxFramesAhead = int64_t{1} << 24;

}  // namespace

NavAgent::NavAgent(const NavAgent& other)
    : ComponentOf<NavAgent>(other), speed(other.speed), stoppingDistance(other.stoppingDistance), isStopped(other.isStopped) {
  other.CatchUp();
  destination_ = other.destination_;
  hasDestination_ = other.hasDestination_;
  pathPending_ = other.pathPending_;
  hasPath_ = other.hasPath_;
  heading_ = other.heading_;
  headingCurrent_ = other.headingCurrent_;
  walkedTo_ = other.walkedTo_;
}

NavAgent::~NavAgent() {
  if (events_ && node() && node()->positionSource() == this) node()->SetPositionSource(nullptr);
}

void NavAgent::OnDestroy() {
  if (!events_ || !node() || node()->positionSource() != this) return;
  SyncPosition();  // the node stays where the walk had put it
  node()->SetPositionSource(nullptr);
}

uint64_t NavAgent::Frames() const {
  const Scene* scene = node() ? node()->scene() : nullptr;
  return scene ? scene->frames() : 0;
}

base::Vec3 NavAgent::WorldOf(base::Vec3 local) const {
  const Node* parent = node()->parent();
  return parent ? parent->TransformPoint(local) : local;
}

base::Vec3 NavAgent::LocalOf(base::Vec3 world) const {
  if (plainParents_) return world;
  const Node* parent = node()->parent();
  return parent ? parent->InverseTransformPoint(world) : world;
}

float NavAgent::PlaneDistance(base::Vec3 from, base::Vec3 to) {
  base::Vec3 d = to - from;
  d.z = 0;
  return d.Length();
}

NavAgent::Run NavAgent::MakeRun(base::Vec3 start, float step) const {
  Run run;
  run.start = start;
  run.step = step;
  base::Vec3 to = destination_ - start;
  to.z = 0;
  run.length = to.Length();
  run.direction = run.length > 0 ? to * (1.0f / run.length) : base::Vec3();
  // The run ends on the first frame that starts within the stopping distance (standing) or
  // within one step (stepping onto the destination): the first m with LeftAfter(m) <= reach.
  const float reach = std::max(stoppingDistance, step);
  uint64_t m = 0;
  if (run.LeftAfter(0) > reach) {
    if (step <= 0) {
      run.arrival = run.end = UINT64_MAX;  // never gets there
      run.steps = true;
      return run;
    }
    const double estimate = std::ceil((static_cast<double>(run.length) - reach) / step);
    m = static_cast<uint64_t>(std::clamp(estimate, 0.0, static_cast<double>(kMaxFramesAhead)));
    // The estimate is off by the rounding of the float steps at most: settle it on them.
    while (m > 0 && run.LeftAfter(m - 1) <= reach) --m;
    while (run.LeftAfter(m) > reach && m < static_cast<uint64_t>(kMaxFramesAhead)) ++m;
  }
  if (run.LeftAfter(m) <= stoppingDistance) {
    run.arrival = m;  // stands within reach after m frames; the next frame ends the run there
    run.end = m + 1;
  } else {
    run.arrival = run.end = m + 1;  // frame m + 1 steps onto the destination
  }
  run.steps = run.LeftAfter(0) > stoppingDistance;
  return run;
}

base::Vec3 NavAgent::WorldAfter(const Run& run, uint64_t frames) const {
  const bool ontoDestination = run.arrival == run.end;
  if (ontoDestination && frames >= run.end) return {destination_.x, destination_.y, run.start.z};
  const uint64_t walked = ontoDestination ? frames : std::min(frames, run.arrival);
  if (walked == 0) return run.start;
  return run.start + run.direction * (static_cast<float>(walked) * run.step);
}

bool NavAgent::MoveByEvents() {
  if (events_) return true;
  if (started() || !node()) return false;
  events_ = true;
  node()->SetPositionSource(this);
  scene_ = node()->scene();
  syncedFrame_ = Frames();
  if (pathPending_) planFrame_ = syncedFrame_ + 1;
  local_ = StoredLocalPosition(*node());
  world_ = WorldOf(local_);
  BeginRun(syncedFrame_);
  return true;
}

void NavAgent::BeginRun(uint64_t frame) const {
  runBase_ = frame;
  runFrames_ = 0;
  running_ = hasDestination_ && hasPath_ && !pathPending_ && !isStopped;
  // Ancestors that neither move, turn nor scale give a world position equal to the local
  // one, so the walk needs no transform.
  plainParents_ = true;
  for (const Node* n = node()->parent(); n; n = n->parent())
    if (n->localPosition() != base::Vec3() || n->localScale() != base::Vec3(1, 1, 1) || n->localEulerAngles().z != 0)
      plainParents_ = false;
  runValid_ = running_;
  if (running_) run_ = MakeRun(world_, StepLength(static_cast<float>(Engine::kFixedStep)));
}

void NavAgent::CatchUp() const {
  if (!events_ || !node()) return;
  if (node()->scene() != scene_) {  // another scene counts other frames: start from here
    scene_ = node()->scene();
    syncedFrame_ = Frames();
    if (pathPending_) planFrame_ = syncedFrame_ + 1;
    local_ = StoredLocalPosition(*node());
    world_ = WorldOf(local_);
    BeginRun(syncedFrame_);
    return;
  }
  const uint64_t now = Frames();
  if (now == syncedFrame_) return;
  syncedFrame_ = now;
  if (pathPending_ && now >= planFrame_) {
    pathPending_ = false;
    hasPath_ = true;
    BeginRun(planFrame_);
  }
  if (!running_) return;
  const uint64_t taken = std::min(now - runBase_, run_.end);
  if (taken != runFrames_) {
    if (!headingCurrent_ && run_.steps) {
      heading_ = HeadingFor(destination_ - run_.start);
      headingCurrent_ = true;
    }
    runFrames_ = taken;
    const base::Vec3 world = WorldAfter(run_, taken);
    local_ = LocalOf(world);
    world_ = plainParents_ ? world : WorldOf(local_);
  }
  if (runFrames_ >= run_.end) {
    running_ = false;
    hasPath_ = false;
  }
}

void NavAgent::SyncPosition() {
  CatchUp();
  base::Vec3& stored = StoredLocalPosition(*node());
  if (stored != local_) stored = local_;
}

void NavAgent::PositionWritten() {
  Changed();
  // Placed by someone else: the walk goes on from there, and turns towards the destination
  // from the new place, in a new run. Written where it stands, nothing changes.
  const base::Vec3 local = StoredLocalPosition(*node());
  if (local == local_) return;
  headingCurrent_ = false;
  local_ = local;
  world_ = WorldOf(local);
  runValid_ = false;  // off the run it was on
  if (running_) BeginRun(syncedFrame_);
}

void NavAgent::SetDestination(base::Vec3 worldPosition) {
  Changed();
  CatchUp();
  destination_ = worldPosition;
  hasDestination_ = true;
  pathPending_ = true;
  headingCurrent_ = false;
  runValid_ = false;
  if (events_) {
    planFrame_ = syncedFrame_ + 1;
    running_ = false;
  }
}

void NavAgent::RequestPath() {
  Changed();
  CatchUp();
  pathPending_ = hasDestination_;
  if (pathPending_) runValid_ = false;
  if (events_ && pathPending_) {
    planFrame_ = syncedFrame_ + 1;
    running_ = false;
  }
}

bool NavAgent::pathPending() const {
  CatchUp();
  return pathPending_;
}

bool NavAgent::hasPath() const {
  CatchUp();
  return hasPath_;
}

bool NavAgent::headingSettled() const {
  CatchUp();
  return events_ && !pathPending_ && (!running_ || headingCurrent_);
}

float NavAgent::headingDegrees() const {
  CatchUp();
  return heading_;
}

void NavAgent::Warp(base::Vec3 worldPosition) {
  Changed();
  CatchUp();
  if (node()) node()->SetPosition(worldPosition);
  destination_ = worldPosition;
  hasPath_ = false;
  pathPending_ = false;
  running_ = false;
  runValid_ = false;
}

void NavAgent::SetSpeed(float unitsPerSecond) {
  Changed();
  CatchUp();
  speed = unitsPerSecond;
  // A new run at the new speed from where it stands.
  if (events_) {
    if (running_) BeginRun(syncedFrame_);
  } else if (runValid_ && runFrames_ < run_.end) {
    runValid_ = false;
  }
}

void NavAgent::SetStopped(bool stopped) {
  Changed();
  CatchUp();
  isStopped = stopped;
  if (events_) BeginRun(syncedFrame_);
  else runValid_ = false;
}

float NavAgent::remainingDistance() const {
  if (!hasDestination_ || !node()) return 0;
  if (events_) {
    CatchUp();
  } else if (node()->localPosition() != walkedTo_) {
    return PlaneDistance(node()->position(), destination_);  // placed off its run meanwhile
  }
  if (runValid_) {
    if (run_.arrival == run_.end && runFrames_ >= run_.end) return 0;  // on the destination
    return std::max(0.0f, run_.LeftAfter(std::min(runFrames_, run_.arrival)));
  }
  return PlaneDistance(events_ ? world_ : node()->position(), destination_);
}

int64_t NavAgent::FramesToArrival() const {
  if (!events_) return -1;
  CatchUp();
  if (pathPending_) {
    const auto frames = static_cast<int64_t>(planFrame_ - syncedFrame_);
    if (!hasDestination_) return frames;
    const Run run = MakeRun(world_, StepLength(static_cast<float>(Engine::kFixedStep)));
    if (run.arrival == 0) return frames;
    if (isStopped || run.arrival == UINT64_MAX) return -1;
    return frames + static_cast<int64_t>(run.arrival);
  }
  if (remainingDistance() <= stoppingDistance) return 0;
  if (!running_ || run_.arrival == UINT64_MAX) return -1;
  return static_cast<int64_t>(run_.arrival - runFrames_);
}

void NavAgent::Update(float deltaTime) {
  if (!hasDestination_) return;
  if (pathPending_) {
    // Planning takes one update: a straight segment on the open street.
    pathPending_ = false;
    hasPath_ = true;
    runValid_ = false;
    return;
  }
  if (isStopped || !hasPath_) return;
  // Placed by someone else since the last frame: a new run from there.
  const bool placed = node()->localPosition() != walkedTo_;
  if (placed) headingCurrent_ = false;
  if (!runValid_ || placed) {
    run_ = MakeRun(node()->position(), StepLength(deltaTime));
    runValid_ = true;
    runFrames_ = 0;
  }
  if (!headingCurrent_ && run_.steps) {
    heading_ = HeadingFor(destination_ - run_.start);
    headingCurrent_ = true;
  }
  ++runFrames_;
  if (runFrames_ >= run_.end) {
    runFrames_ = run_.end;
    hasPath_ = false;
    if (run_.arrival < run_.end) {  // stands within reach where it is
      walkedTo_ = node()->localPosition();
      return;
    }
  }
  node()->SetPosition(WorldAfter(run_, runFrames_));
  walkedTo_ = node()->localPosition();
}

void NavAgent::LoadFromJson(const nlohmann::json& j) {
  uijson::ReadFloat(j, "speed", speed);
  uijson::ReadFloat(j, "stoppingDistance", stoppingDistance);
}

}  // namespace engine
