#pragma once
// One running tween or sequence. Tween is a shared handle: the manager keeps the tween
// running, the caller keeps the handle to configure, query or kill it. Setters chain:
//   engine.tweens().Move(node, {0, 350, 0}, 0.5f).SetEase(Ease::OutQuad).OnComplete(done);
//
// Timing: after `delay` seconds the tween starts (start values are read at that moment
// unless set with From), runs `duration` seconds per loop, `loops` times (-1: without end),
// restarting or running back and forth (Yoyo). A tween bound to a target object stops
// silently when the target is destroyed.

#include <functional>
#include <memory>
#include <vector>

#include "engine/Ease.h"
#include "engine/Node.h"
#include "engine/Object.h"

namespace engine {

enum class LoopType { Restart, Yoyo };

struct TweenCore : ScaleSource {
  TweenCore() = default;
  TweenCore(const TweenCore&) = delete;
  TweenCore& operator=(const TweenCore&) = delete;
  ~TweenCore() override { Detach(); }

  double delay = 0;
  double duration = 0;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;

  double elapsed = 0;  // since the tween was created, delay included
  bool started = false;
  bool finished = false;  // completed or killed
  bool paused = false;
  bool inSequence = false;  // driven by its sequence, not by the manager

  std::shared_ptr<ObjectControl> target;
  bool hasTarget = false;

  std::function<void()> onStart;          // reads the start values
  std::function<void(float)> apply;       // eased progress of the current loop
  std::function<void()> onUpdate;
  std::function<void()> onComplete;
  // What onStart and apply work on when they keep it here rather than in their captures.
  std::shared_ptr<void> state;

  // Sequence children, each with its start time inside the sequence.
  struct Child {
    double start;
    std::shared_ptr<TweenCore> core;
    bool begun = false;
    bool done = false;
  };
  std::vector<Child> children;
  bool isSequence = false;

  // An endless tween of a node's scale without callbacks is a function of time alone: after
  // its first frame the manager defers it, so it leaves the per-frame advance and is worked
  // out when the node's scale is read (drawing, a test) or the tween is changed or killed.
  Node* scaleNode = nullptr;     // the node whose scale it sets (TweenManager::Scale)
  bool deferred = false;
  const double* clock = nullptr;  // the manager's time, read while deferred
  double deferredAt = 0;          // that time when it was deferred
  double elapsedAtDefer = 0;
  // Counted up when the node of a deferred tween goes: the manager then looks for its gone
  // targets among the deferred ones (a deferred tween's target is its node), and otherwise
  // leaves them out of its per-frame advance.
  uint64_t* nodesGone = nullptr;
  // Counted up when a deferred tween comes back (Undefer): the manager returns it to its
  // per-frame advance, in its place by `order`.
  uint64_t* undeferrals = nullptr;
  uint64_t order = 0;  // creation order in its manager: the order of the per-frame advance
  // Brought back during its manager's advance, after the advance's time was counted: its
  // elapsed time already holds this frame's step.
  bool caughtUp = false;
  bool CanDefer() const;
  void Defer(const double* managerClock, uint64_t* goneCounter, uint64_t* undeferCounter);
  // Deferred: elapsed and the node's scale brought up to the manager's time.
  void CatchUp();
  // Back to the per-frame advance (the value brought up to date first).
  void Undefer();
  double ElapsedNow() const { return deferred ? elapsedAtDefer + (*clock - deferredAt) : elapsed; }
  void SyncScale() override { CatchUp(); }
  void ScaleWritten() override {
    if (!catchingUp_) Undefer();
  }
  void NodeGone() override {
    if (deferred && nodesGone) ++*nodesGone;
  }

  double LoopDuration() const;
  // Whole length without the delay; infinity for endless loops.
  double TotalDuration() const;
  bool TargetGone() const { return hasTarget && (!target || !target->object); }
  // Sets the state for `localTime` seconds after the start (delay excluded).
  void Goto(double localTime);
  void Begin();

 private:
  bool ScaleNodeAlive() const { return scaleNode && target && target->object; }
  void Detach();
  bool catchingUp_ = false;
};

class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}

  Tween& SetEase(Ease ease);
  Tween& SetDelay(double seconds);
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& SetTarget(const Object* target);
  Tween& OnComplete(std::function<void()> callback);
  Tween& OnUpdate(std::function<void()> callback);

  // Sequences only.
  Tween& Append(const Tween& tween);
  Tween& Join(const Tween& tween);
  Tween& Insert(double atTime, const Tween& tween);
  Tween& AppendInterval(double seconds);
  Tween& AppendCallback(std::function<void()> callback);

  void Pause();
  void Play();
  // Stops the tween; with complete = true it first jumps to its end and completes.
  void Kill(bool complete = false);
  bool IsActive() const { return core_ && !core_->finished; }
  bool IsPlaying() const { return IsActive() && !core_->paused; }
  double Elapsed() const { return core_ ? core_->ElapsedNow() : 0; }
  const std::shared_ptr<TweenCore>& core() const { return core_; }

 private:
  std::shared_ptr<TweenCore> core_;
  double lastAppendStart_ = 0;
};

}  // namespace engine
