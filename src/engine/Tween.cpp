/*
 * Works out a tween's value from its time, and lets an endless scale tween rest until its value is
 * needed. Goto turns local time into a loop and a position in it, then applies the eased value or,
 * for a sequence, drives the children. Defer makes the tween its node's scale source, CatchUp
 * brings it up to the manager's clock, and Undefer does that and hands it back to the per-frame
 * advance.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

// A sequence lasts until its latest child ends: one inserted at 1 with delay 0.5 and two loops of
// 1 second gives 3.5. An endless child makes it infinite.
double TweenCore::LoopDuration() const {
  if (!isSequence) return std::max(duration, 0.0);
  double end = 0;
  for (auto& c : children) end = std::max(end, c.start + c.core->delay + c.core->TotalDuration());
  return end;
}

double TweenCore::TotalDuration() const {
  if (loops < 0) return std::numeric_limits<double>::infinity();
  return LoopDuration() * std::max(loops, 1);
}

// The target must still be the scaled node, since SetTarget can change it. A node that already has
// a scale source keeps it, so a second tween on it goes on running per frame.
bool TweenCore::CanDefer() const {
  return scaleNode && !deferred && loops < 0 && started && !finished && !paused && !inSequence && !isSequence &&
         !onUpdate && !onComplete && ScaleNodeAlive() && target.get() == scaleNode->Control().get() &&
         !scaleNode->scaleSource();
}

void TweenCore::Defer(const double* managerClock, uint64_t* goneCounter, uint64_t* undeferCounter) {
  if (!CanDefer()) return;
  deferred = true;
  clock = managerClock;
  nodesGone = goneCounter;
  undeferrals = undeferCounter;
  // ElapsedNow counts from this pair: deferred at clock 10 with 0.5 elapsed, a read at clock 12
  // gives 2.5.
  deferredAt = *clock;
  elapsedAtDefer = elapsed;
  scaleNode->SetScaleSource(this);
}

void TweenCore::CatchUp() {
  if (!deferred || catchingUp_) return;
  elapsed = ElapsedNow();
  if (!ScaleNodeAlive()) return;
  // The write made by apply can come back through ScaleWritten or SyncScale; the flag keeps it
  // from undeferring the tween or starting a second catch-up.
  catchingUp_ = true;
  Goto(elapsed - delay);
  catchingUp_ = false;
}

void TweenCore::Undefer() {
  if (!deferred) return;
  CatchUp();
  deferred = false;
  if (undeferrals) ++*undeferrals;
  Detach();
}

void TweenCore::Detach() {
  if (ScaleNodeAlive() && scaleNode->scaleSource() == this) scaleNode->SetScaleSource(nullptr);
}

void TweenCore::Begin() {
  if (started) return;
  started = true;
  if (onStart) onStart();
}

void TweenCore::Goto(double localTime) {
  const double loop = LoopDuration();
  const double total = TotalDuration();
  double within;
  long loopIndex;
  if (loop <= 0) {
    within = 0;
    loopIndex = 0;
  } else if (!std::isfinite(loop)) {
    // A sequence holding an endless tween never finishes its first loop.
    within = localTime;
    loopIndex = 0;
  } else if (localTime >= total) {
    // The end belongs to the last loop. Division would put time 6 of three 2-second loops at the
    // start of a fourth.
    loopIndex = std::max(loops, 1) - 1;
    within = loop;
  } else {
    // With 2-second Yoyo loops, time 2.5 gives loop 1 and 0.5 within it; the fraction 0.25 is then
    // turned to 0.75 because odd loops run backwards.
    loopIndex = static_cast<long>(std::floor(localTime / loop));
    within = localTime - static_cast<double>(loopIndex) * loop;
  }
  const bool backwards = loopType == LoopType::Yoyo && (loopIndex % 2 == 1);

  if (!isSequence) {
    float fraction = loop <= 0 ? 1.0f : static_cast<float>(within / loop);
    if (backwards) fraction = 1 - fraction;
    if (apply) apply(EaseValue(ease, fraction));
    return;
  }

  // A sequence restarting a loop runs its children again from their beginning.
  double t = backwards ? loop - within : within;
  for (auto& child : children) {
    auto& core = *child.core;
    if (core.finished && !child.done) continue;  // killed from outside
    const double childLocal = t - child.start - core.delay;
    if (childLocal < 0) {
      if (child.begun && loopIndex > 0) child.done = false;
      continue;
    }
    core.Begin();
    child.begun = true;
    const double childTotal = core.TotalDuration();
    core.Goto(std::min(childLocal, childTotal));
    if (core.onUpdate) core.onUpdate();
    if (!child.done && childLocal >= childTotal) {
      child.done = true;
      if (core.onComplete) core.onComplete();
    }
  }
}

Tween& Tween::SetEase(Ease ease) {
  if (core_) core_->Undefer();
  if (core_) core_->ease = ease;
  return *this;
}
Tween& Tween::SetDelay(double seconds) {
  if (core_) core_->Undefer();
  if (core_) core_->delay = std::max(seconds, 0.0);
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  if (core_) core_->Undefer();
  if (core_) {
    core_->loops = loops == 0 ? 1 : loops;
    core_->loopType = type;
  }
  return *this;
}
Tween& Tween::SetTarget(const Object* target) {
  if (core_) core_->Undefer();
  if (core_) {
    core_->target = target ? target->Control() : nullptr;
    core_->hasTarget = true;
  }
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
  if (core_) core_->Undefer();
  if (core_) core_->onComplete = std::move(callback);
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (core_) core_->Undefer();
  if (core_) core_->onUpdate = std::move(callback);
  return *this;
}

Tween& Tween::Insert(double atTime, const Tween& tween) {
  if (!core_ || !tween.core_ || tween.core_ == core_) return *this;
  tween.core_->Undefer();
  tween.core_->inSequence = true;
  core_->children.push_back({std::max(atTime, 0.0), tween.core_});
  // Join starts its tween here. The value lives in the handle, not in the shared core, so Append
  // and Join must be called on the same handle.
  lastAppendStart_ = std::max(atTime, 0.0);
  return *this;
}

Tween& Tween::Append(const Tween& tween) {
  if (!core_) return *this;
  const double at = core_->LoopDuration();
  Insert(at, tween);
  return *this;
}

Tween& Tween::Join(const Tween& tween) { return Insert(lastAppendStart_, tween); }

Tween& Tween::AppendInterval(double seconds) {
  if (!core_) return *this;
  auto gap = std::make_shared<TweenCore>();
  gap->duration = std::max(seconds, 0.0);
  gap->ease = Ease::Linear;
  return Append(Tween(gap));
}

Tween& Tween::AppendCallback(std::function<void()> callback) {
  if (!core_) return *this;
  auto call = std::make_shared<TweenCore>();
  call->onComplete = std::move(callback);
  return Append(Tween(call));
}

void Tween::Pause() {
  if (!core_) return;
  core_->Undefer();
  core_->paused = true;
}
void Tween::Play() {
  if (core_) core_->paused = false;
}

void Tween::Kill(bool complete) {
  if (!core_ || core_->finished) return;
  core_->Undefer();  // a deferred tween leaves its node where it is now
  // An endless tween has no end to jump to: it just stops, without onComplete.
  if (complete && std::isfinite(core_->TotalDuration())) {
    core_->Begin();
    core_->Goto(core_->TotalDuration());
    // Set before the callback, so a Kill from inside it returns at once.
    core_->finished = true;
    if (core_->onComplete) core_->onComplete();
    return;
  }
  core_->finished = true;
}

}  // namespace engine
