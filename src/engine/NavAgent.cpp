#include "engine/NavAgent.h"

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
  endKnown_ = false;
  running_ = hasDestination_ && hasPath_ && !pathPending_ && !isStopped;
  // Ancestors that neither move, turn nor scale give a world position equal to the local
  // one, so the walk needs no transform per frame.
  plainParents_ = true;
  for (const Node* n = node()->parent(); n; n = n->parent())
    if (n->localPosition() != base::Vec3() || n->localScale() != base::Vec3(1, 1, 1) || n->localEulerAngles().z != 0)
      plainParents_ = false;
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
  const uint64_t due = now - runBase_;
  if (endKnown_ && due >= end_.arrival) {
    // From the frame it stands within reach nothing moves; the walk ends then or one frame
    // later (the frame that finds it there).
    world_ = end_.world;
    local_ = end_.local;
    headingCurrent_ = end_.headingCurrent;
    heading_ = end_.heading;
    runFrames_ = due >= end_.end ? end_.end : end_.arrival;
    if (runFrames_ == end_.end) {
      running_ = false;
      hasPath_ = false;
    }
    return;
  }
  while (runFrames_ < due) {
    ++runFrames_;
    if (!TakeFrame(world_, local_, headingCurrent_, heading_)) {
      running_ = false;
      hasPath_ = false;
      break;
    }
  }
}

bool NavAgent::TakeFrame(base::Vec3& world, base::Vec3& local, bool& headingCurrent, float& heading) const {
  base::Vec3 to = destination_ - world;
  to.z = 0;
  const float distance = to.Length();
  if (distance <= stoppingDistance) return false;
  if (!headingCurrent) {
    heading = HeadingFor(to);
    headingCurrent = true;
  }
  const float step = speed * static_cast<float>(Engine::kFixedStep);
  const bool arrives = step >= distance;
  const base::Vec3 next = arrives ? base::Vec3{destination_.x, destination_.y, world.z} : world + to * (step / distance);
  if (plainParents_) {
    local = world = next;
  } else {
    const Node* parent = node()->parent();
    local = parent ? parent->InverseTransformPoint(next) : next;
    world = WorldOf(local);
  }
  return !arrives;
}

void NavAgent::SyncPosition() {
  CatchUp();
  base::Vec3& stored = StoredLocalPosition(*node());
  if (stored != local_) stored = local_;
}

void NavAgent::PositionWritten() {
  Changed();
  // Placed by someone else: the walk goes on from there, and turns towards the destination
  // from the new place as Update does.
  const base::Vec3 local = StoredLocalPosition(*node());
  if (local != local_) headingCurrent_ = false;
  local_ = local;
  world_ = WorldOf(local);
  if (running_) BeginRun(syncedFrame_);
}

void NavAgent::SetDestination(base::Vec3 worldPosition) {
  Changed();
  CatchUp();
  destination_ = worldPosition;
  hasDestination_ = true;
  pathPending_ = true;
  headingCurrent_ = false;
  if (events_) {
    planFrame_ = syncedFrame_ + 1;
    running_ = false;
  }
}

void NavAgent::RequestPath() {
  Changed();
  CatchUp();
  pathPending_ = hasDestination_;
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
}

void NavAgent::SetSpeed(float unitsPerSecond) {
  Changed();
  CatchUp();
  speed = unitsPerSecond;
  if (events_ && running_) BeginRun(syncedFrame_);
}

void NavAgent::SetStopped(bool stopped) {
  Changed();
  CatchUp();
  isStopped = stopped;
  if (events_) BeginRun(syncedFrame_);
}

float NavAgent::remainingDistance() const {
  if (!hasDestination_ || !node()) return 0;
  base::Vec3 d;
  if (events_) {
    CatchUp();
    d = destination_ - world_;
  } else {
    d = destination_ - node()->position();
  }
  d.z = 0;
  return d.Length();
}

int64_t NavAgent::FramesToArrival() const {
  if (!events_) return -1;
  CatchUp();
  auto within = [this](base::Vec3 at) {
    base::Vec3 d = destination_ - at;
    d.z = 0;
    return !hasDestination_ || d.Length() <= stoppingDistance;
  };
  int64_t frames = 0;
  if (pathPending_) {
    frames = static_cast<int64_t>(planFrame_ - syncedFrame_);
    if (within(world_)) return frames;
    if (isStopped) return -1;
  } else {
    if (within(world_)) return 0;
    if (!running_) return -1;
  }
  if (!pathPending_ && endKnown_) return static_cast<int64_t>(end_.arrival - runFrames_);
  base::Vec3 world = world_, local = local_;
  bool headingCurrent = headingCurrent_;
  float heading = heading_;
  int64_t arrival = -1;
  if (plainParents_ && !pathPending_) {
    // The same frames as TakeFrame, with the distance of each place worked out once: it
    // tells both whether the walker stands within reach and how far the next step goes.
    const float step = speed * static_cast<float>(Engine::kFixedStep);
    while (frames < kMaxFramesAhead) {
      base::Vec3 to = destination_ - world;
      to.z = 0;
      const float distance = to.Length();
      if (distance <= stoppingDistance) {  // the next frame ends the walk where it stands
        arrival = frames++;
        break;
      }
      if (!headingCurrent) {
        heading = HeadingFor(to);
        headingCurrent = true;
      }
      ++frames;
      if (step >= distance) {
        world = {destination_.x, destination_.y, world.z};
        arrival = frames;
        break;
      }
      world = world + to * (step / distance);
    }
    local = world;
  } else {
    while (frames < kMaxFramesAhead) {
      ++frames;
      const bool goesOn = TakeFrame(world, local, headingCurrent, heading);
      if (arrival < 0 && within(world)) arrival = frames;
      if (!goesOn) break;
    }
  }
  if (!pathPending_ && arrival >= 0 && frames < kMaxFramesAhead) {
    // Running: the run ends on this frame; remember it for CatchUp.
    endKnown_ = true;
    end_ = {runFrames_ + static_cast<uint64_t>(arrival), runFrames_ + static_cast<uint64_t>(frames), world, local,
            headingCurrent, heading};
  }
  return arrival;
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
    heading_ = HeadingFor(to);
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
