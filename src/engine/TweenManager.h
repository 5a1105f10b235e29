#pragma once
// Runs every tween of the game: Advance() is called once per fixed step. The factories
// create tweens on common targets; each is bound to its target and stops silently when the
// target is destroyed.

#include <functional>
#include <memory>
#include <vector>

#include "base/Color.h"
#include "base/Vec3.h"
#include "engine/Tween.h"

namespace engine {

class Node;
class CanvasGroup;
class Image;
class Text;

class TweenManager {
 public:
  TweenManager() = default;
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;
  // Deferred tweens read this manager's time: they go back to plain ones first.
  ~TweenManager();

  // A float/Vec3/Color tween between the value read when it starts and `to`.
  Tween Float(std::function<float()> get, std::function<void(float)> set, float to, double duration);
  Tween Vector(std::function<base::Vec3()> get, std::function<void(base::Vec3)> set, base::Vec3 to, double duration);
  Tween Colour(std::function<base::Color()> get, std::function<void(base::Color)> set, base::Color to, double duration);
  // From `from` to `to`, whatever the current value.
  Tween Value(float from, float to, double duration, std::function<void(float)> set);

  Tween Move(Node* node, base::Vec3 to, double duration);        // local position
  Tween MoveWorld(Node* node, base::Vec3 to, double duration);   // world position
  Tween MoveAnchored(Node* node, base::Vec2 to, double duration);
  Tween Scale(Node* node, base::Vec3 to, double duration);
  Tween Rotate(Node* node, base::Vec3 toEuler, double duration);  // local Euler angles, turns beyond 360 allowed
  Tween Fade(CanvasGroup* group, float to, double duration);
  Tween Fade(Image* image, float to, double duration);
  Tween Fade(Text* text, float to, double duration);
  Tween Fill(Image* image, float to, double duration);
  Tween NewSequence();

  void Advance(double deltaSeconds);
  // Kills every tween bound to the object (node or component).
  size_t KillTarget(const Object* target, bool complete = false);
  size_t ActiveCount() const;
  void Clear();

 private:
  Tween Add(std::shared_ptr<TweenCore> core);
  // Deferred tweens that came back go back into the per-frame list in creation order; with
  // `after` only those created after it (the walk has not reached them yet this frame).
  void ReturnUndeferred(const TweenCore* after);
  // At the start of a frame: the deferred list without the tweens ended, gone with their
  // node or come back.
  void SweepDeferred();

  std::vector<std::shared_ptr<TweenCore>> tweens_;  // the per-frame advance, in creation order
  std::vector<std::shared_ptr<TweenCore>> added_;  // created during Advance
  // Deferred tweens (TweenCore::Defer): nothing to do per frame, so out of the per-frame list
  // until they come back, end or lose their node.
  std::vector<std::shared_ptr<TweenCore>> deferred_;
  bool advancing_ = false;
  uint64_t nextOrder_ = 0;
  double clock_ = 0;  // seconds advanced: the time deferred tweens are worked out for
  uint64_t nodesGone_ = 0;      // nodes of deferred tweens gone so far (TweenCore::NodeGone)
  uint64_t nodesGoneSeen_ = 0;  // as of the last sweep
  uint64_t undeferrals_ = 0;    // deferred tweens come back so far (TweenCore::Undefer)
  uint64_t undeferralsSeen_ = 0;
};

}  // namespace engine
