#pragma once
// The waypoint walker every customer is: a queue of waypoint nodes visited in order through
// the node's NavAgent, a dwell time at each, and the facing animation picked from the
// agent's heading.

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/NavAgent.h"
#include "engine/Node.h"
#include "engine/SkeletonAnimation.h"
#include "engine/SpriteRenderer.h"
#include "street/AIState.h"

class Patrol : public engine::ComponentOf<Patrol> {
  SNACK_COMPONENT(Patrol)
 public:
  static constexpr float kNone = std::numeric_limits<float>::infinity();

  // The waypoints still to walk, next first (a few at a time: taken from the front).
  std::vector<engine::Handle<engine::Node>> targets;
  engine::Handle<engine::Node> CurrentTar;
  float delay = 0;
  float EulerAngles = 0;
  double switchTime = kNone;
  bool isStart = true;
  AIState mCurrentState{};
  engine::SkeletonAnimation::TrackEntry* mCurTrack = nullptr;
  float mSpeed = 1;
  bool IsMove = false;

  Patrol() = default;
  Patrol(const Patrol& other);
  Patrol& operator=(const Patrol&) = default;

  void Awake() override;
  void Update(float deltaTime) override;
  void LoadFromJson(const nlohmann::json& j) override;

  void AddPoint(engine::Node* point) {
    targets.emplace_back(point);
    Wake();
  }
  void ResetPoint(engine::Node* point);
  bool IsDone() const;
  // The last waypoint of the queue is reached (IsDone alone also holds before the first one
  // is taken).
  bool IsAtLastPoint() const { return targets.empty() && CurrentTar.IsAlive() && IsDone(); }
  void SetSpeed(float speed);
  void SetDirection(AIState state);
  void SetOrder(int order);
  void SetIsStopped(bool stopped);

  // The direction for a heading angle in degrees; none outside [0, 360).
  static bool DirectionForAngle(float degrees, AIState& out);

  engine::NavAgent* agent() const { return agent_.Get(); }
  engine::SkeletonAnimation* skeleton() const { return skeleton_.Get(); }
  engine::SpriteRenderer* renderer() const { return renderer_.Get(); }

 protected:
  static double Now();
  void FindParts();

  // Between changes a walker's frames repeat what the last one did, until its agent
  // arrives: Quiet() tells the owner that this frame's update would do nothing. Settle()
  // works out for how long after an update and sleeps in the frame walk until then; Wake()
  // ends it (anything that changes the walker or its agent does).
  static constexpr uint64_t kForever = UINT64_MAX;
  bool Quiet() const;
  void Settle();
  void Wake() {
    quietUntil_ = 0;
    WakeUp();
  }

 private:
  void TakeNext(bool search);
  void ForgetDone() { doneStep_ = -1; }

  // IsDone is asked several times a frame (walker, state checks); the agent moves once a
  // frame, before them, so the answer is kept for the frame until a new destination is set.
  mutable int64_t doneStep_ = -1;
  mutable bool done_ = false;
  uint64_t Frame() const;
  uint64_t quietUntil_ = 0;  // 0: not quiet
  uint64_t quietChanges_ = 0;  // the agent's changes when it went quiet

  engine::Handle<engine::NavAgent> agent_;
  engine::Handle<engine::SkeletonAnimation> skeleton_;
  engine::Handle<engine::SpriteRenderer> renderer_;
};
