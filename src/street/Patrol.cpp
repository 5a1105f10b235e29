/*
 * Walks a node through its waypoint queue by giving its NavAgent one destination at a time. Update
 * turns the facing to the agent's heading, starts the dwell time on arrival and lets TakeNext send
 * the agent on. Settle then works out how many frames would change nothing and sleeps for them,
 * while Quiet reports whether that still holds. Whatever changes the walker has to call Wake, and
 * whatever can change the arrival answer has to call ForgetDone, or stale results are used.
 */
#include "street/Patrol.h"

#include <array>
#include <string>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/UiJson.h"

// A copy is a new walker on a new node: it keeps only what the template sets.
Patrol::Patrol(const Patrol& other) : engine::ComponentOf<Patrol>(other), delay(other.delay) {}

double Patrol::Now() { return engine::Engine::Current().time(); }

namespace {

// "animation1".."animation8": the facing animations, named once (walkers turn often).
std::string AnimationName(AIState state) {
  // Index 0 is filled as well so that a state's value is its index. A negative value becomes a
  // huge size_t and takes the fallback that builds the name on the spot.
  static const std::array<std::string, 9> names = [] {
    std::array<std::string, 9> all;
    for (size_t i = 0; i < all.size(); ++i) all[i] = "animation" + std::to_string(i);
    return all;
  }();
  const auto at = static_cast<size_t>(static_cast<int>(state));
  return at < names.size() ? names[at] : "animation" + std::to_string(static_cast<int>(state));
}

}  // namespace

void Patrol::FindParts() {
  if (!node()) return;
  agent_ = node()->GetComponent<engine::NavAgent>();
  // The walker asks its agent only what it needs (arrived? which way?), so the agent need
  // not walk the node every frame; a change to the agent wakes a walker that sleeps on it.
  if (agent_) {
    agent_->MoveByEvents();
    agent_->WakeOnChange(this);
  }
  skeleton_ = node()->GetComponent<engine::SkeletonAnimation>();
  renderer_ = node()->GetComponent<engine::SpriteRenderer>();
}

void Patrol::Awake() {
  FindParts();
  SetOrder(4);
}

void Patrol::LoadFromJson(const nlohmann::json& j) { engine::uijson::ReadFloat(j, "delay", delay); }

// Each quarter includes its lower bound: 90 is LeftBottom, 270 is RightTop. For 360 or a negative
// angle, out stays untouched and the caller keeps the present facing.
bool Patrol::DirectionForAngle(float degrees, AIState& out) {
  if (degrees >= 270 && degrees < 360) out = AIState::RightTop;
  else if (degrees >= 180 && degrees < 270) out = AIState::RightBottom;
  else if (degrees >= 90 && degrees < 180) out = AIState::LeftBottom;
  else if (degrees >= 0 && degrees < 90) out = AIState::LeftTop;
  else return false;
  return true;
}

void Patrol::Update(float) {
  ForgetDone();  // the agent has just moved
  if (!IsMove) return;
  engine::NavAgent* nav = agent();
  if (!nav) return;
  if (!IsDone()) {
    EulerAngles = nav->headingDegrees();
    AIState facing;
    if (DirectionForAngle(EulerAngles, facing)) SetDirection(facing);
  }
  if (targets.empty()) return;
  const double now = Now();
  // kNone is infinity, so the comparison below stays false until an arrival sets a time. With a
  // delay of 0 the next waypoint is taken in this same update.
  if (switchTime == kNone && IsDone()) switchTime = now + delay;
  if (now >= switchTime) {
    switchTime = kNone;
    TakeNext(true);
  } else if (isStart) {
    // The first waypoint has no arrival to wait for, so it is taken at once.
    TakeNext(false);
    isStart = false;
  }
}

uint64_t Patrol::Frame() const {
  const engine::Scene* scene = node() ? node()->scene() : nullptr;
  return scene ? scene->frames() : 0;
}

// Any change counted by the agent since Settle ends the quiet time early, even when the frame
// limit is still ahead.
bool Patrol::Quiet() const {
  if (quietUntil_ == 0) return false;
  const engine::NavAgent* nav = agent();
  return nav && nav->changes() == quietChanges_ && Frame() < quietUntil_;
}

void Patrol::Settle() {
  quietUntil_ = 0;
  // A running dwell time or a heading still turning needs every frame, so the walker stays awake.
  engine::NavAgent* nav = agent();
  // Only an agent moved by events can tell its arrival without being walked.
  if (!nav || !nav->movesByEvents() || switchTime != kNone || !nav->headingSettled()) return;
  const bool done = IsDone();
  if (IsMove && !targets.empty() && (isStart || done)) return;  // the next waypoint is due
  if (IsMove && !done && skeleton()) {
    AIState facing;
    // The next update still has to switch the animation, so sleeping now would leave the old
    // facing on screen.
    if (DirectionForAngle(nav->headingDegrees(), facing) && facing != mCurrentState) return;
  }
  if (done) {
    quietUntil_ = kForever;
  } else {
    const int64_t ahead = nav->FramesToArrival();
    // With 30 frames to go at frame 100, Quiet holds up to frame 129 and frame 130 updates again.
    // A negative answer means no arrival is foreseen, so only a change wakes the walker.
    quietUntil_ = ahead < 0 ? kForever : Frame() + static_cast<uint64_t>(ahead);
  }
  quietChanges_ = nav->changes();
  SleepUntil(quietUntil_);
}

// Needs an agent, which Update has checked. If no living waypoint is left, CurrentTar and the
// destination stay as they were.
void Patrol::TakeNext(bool search) {
  // A waypoint destroyed meanwhile is skipped.
  while (!targets.empty() && !targets.front().IsAlive()) targets.erase(targets.begin());
  if (targets.empty()) return;
  CurrentTar = targets.front();
  targets.erase(targets.begin());
  // The answer kept for this step is about the old waypoint and would report the new one as
  // reached.
  ForgetDone();
  agent()->SetDestination(CurrentTar->position());
  if (search) agent()->RequestPath();
}

// Drops the whole queue even when point is null; in that case the agent keeps its present
// destination.
void Patrol::ResetPoint(engine::Node* point) {
  Wake();
  targets.clear();
  ForgetDone();
  if (!point || !agent()) return;
  CurrentTar = point;
  agent()->SetDestination(point->position());
  agent()->RequestPath();
}

bool Patrol::IsDone() const {
  const int64_t step = engine::Engine::Current().stepCount();
  if (step != doneStep_) {
    engine::NavAgent* nav = agent();
    // A pending path counts as not arrived, because the end reached may belong to the previous
    // path.
    done_ = nav && nav->reachedEndOfPath() && !nav->pathPending();
    doneStep_ = step;
  }
  return done_;
}

void Patrol::SetSpeed(float speed) {
  Wake();
  // Kept so that a track started later by SetDirection plays at this speed too.
  mSpeed = speed;
  if (mCurTrack) mCurTrack->timeScale = speed;
  if (engine::NavAgent* nav = agent()) nav->SetSpeed(speed);
}

void Patrol::SetDirection(AIState state) {
  engine::SkeletonAnimation* anim = skeleton();
  // Setting the same facing again would restart its looping animation.
  if (state == mCurrentState || !anim) return;
  Wake();
  mCurrentState = state;
  mCurTrack = anim->SetAnimation(0, AnimationName(state), true);
  if (mCurTrack) mCurTrack->timeScale = mSpeed;
}

void Patrol::SetOrder(int order) {
  if (engine::SpriteRenderer* r = renderer()) r->sortingOrder = order;
}

void Patrol::SetIsStopped(bool stopped) {
  Wake();
  if (engine::NavAgent* nav = agent()) nav->SetStopped(stopped);
  ForgetDone();
}
