#include "engine/TweenManager.h"

#include "engine/HookGuard.h"

#include <algorithm>
#include <cmath>

#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"

namespace engine {
namespace {

float Lerp(float a, float b, float t) { return a + (b - a) * t; }
base::Vec3 Lerp(base::Vec3 a, base::Vec3 b, float t) { return base::Vec3::Lerp(a, b, t); }
base::Color Lerp(base::Color a, base::Color b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

// Start value read when the tween starts (after its delay), then interpolated to `to`.
template <typename T>
std::shared_ptr<TweenCore> MakeCore(std::function<T()> get, std::function<void(T)> set, T to, double duration) {
  auto core = std::make_shared<TweenCore>();
  auto from = std::make_shared<T>();
  core->duration = std::max(duration, 0.0);
  core->onStart = [from, get = std::move(get)] { *from = get(); };
  core->apply = [from, to, set = std::move(set)](float t) { set(Lerp(*from, to, t)); };
  return core;
}

}  // namespace

TweenManager::~TweenManager() {
  for (auto* list : {&tweens_, &added_})
    for (auto& c : *list) c->Undefer();
}

Tween TweenManager::Add(std::shared_ptr<TweenCore> core) {
  (advancing_ ? added_ : tweens_).push_back(core);
  return Tween(std::move(core));
}

Tween TweenManager::Float(std::function<float()> get, std::function<void(float)> set, float to, double duration) {
  return Add(MakeCore<float>(std::move(get), std::move(set), to, duration));
}

Tween TweenManager::Vector(std::function<base::Vec3()> get, std::function<void(base::Vec3)> set, base::Vec3 to,
                           double duration) {
  return Add(MakeCore<base::Vec3>(std::move(get), std::move(set), to, duration));
}

Tween TweenManager::Colour(std::function<base::Color()> get, std::function<void(base::Color)> set, base::Color to,
                           double duration) {
  return Add(MakeCore<base::Color>(std::move(get), std::move(set), to, duration));
}

Tween TweenManager::Value(float from, float to, double duration, std::function<void(float)> set) {
  return Float([from] { return from; }, std::move(set), to, duration);
}

Tween TweenManager::Move(Node* node, base::Vec3 to, double duration) {
  Handle<Node> h(node);
  return Vector([h] { return h ? h->localPosition() : base::Vec3(); },
                [h](base::Vec3 v) { if (h) h->SetLocalPosition(v); }, to, duration)
      .SetTarget(node);
}

Tween TweenManager::MoveWorld(Node* node, base::Vec3 to, double duration) {
  Handle<Node> h(node);
  return Vector([h] { return h ? h->position() : base::Vec3(); },
                [h](base::Vec3 v) { if (h) h->SetPosition(v); }, to, duration)
      .SetTarget(node);
}

Tween TweenManager::MoveAnchored(Node* node, base::Vec2 to, double duration) {
  Handle<Node> h(node);
  return Vector(
             [h] {
               if (!h) return base::Vec3();
               auto p = h->rect().anchoredPosition;
               return base::Vec3(p.x, p.y, 0);
             },
             [h](base::Vec3 v) { if (h) h->rect().anchoredPosition = {v.x, v.y}; }, {to.x, to.y, 0}, duration)
      .SetTarget(node);
}

Tween TweenManager::Scale(Node* node, base::Vec3 to, double duration) {
  Handle<Node> h(node);
  Tween tween = Vector([h] { return h ? h->localScale() : base::Vec3::One(); },
                       [h](base::Vec3 v) { if (h) h->SetLocalScale(v); }, to, duration)
                    .SetTarget(node);
  tween.core()->scaleNode = node;
  return tween;
}

Tween TweenManager::Rotate(Node* node, base::Vec3 toEuler, double duration) {
  Handle<Node> h(node);
  return Vector([h] { return h ? h->localEulerAngles() : base::Vec3(); },
                [h](base::Vec3 v) { if (h) h->SetLocalEulerAngles(v); }, toEuler, duration)
      .SetTarget(node);
}

Tween TweenManager::Fade(CanvasGroup* group, float to, double duration) {
  Handle<CanvasGroup> h(group);
  return Float([h] { return h ? h->alpha : 1.0f; }, [h](float a) { if (h) h->alpha = a; }, to, duration)
      .SetTarget(group);
}

Tween TweenManager::Fade(Image* image, float to, double duration) {
  Handle<Image> h(image);
  return Float([h] { return h ? h->color.a : 1.0f; }, [h](float a) { if (h) h->color.a = a; }, to, duration)
      .SetTarget(image);
}

Tween TweenManager::Fade(Text* text, float to, double duration) {
  Handle<Text> h(text);
  return Float([h] { return h ? h->color.a : 1.0f; }, [h](float a) { if (h) h->color.a = a; }, to, duration)
      .SetTarget(text);
}

Tween TweenManager::Fill(Image* image, float to, double duration) {
  Handle<Image> h(image);
  return Float([h] { return h ? h->fillAmount : 0.0f; }, [h](float f) { if (h) h->fillAmount = f; }, to, duration)
      .SetTarget(image);
}

Tween TweenManager::NewSequence() {
  auto core = std::make_shared<TweenCore>();
  core->isSequence = true;
  core->ease = Ease::Linear;
  return Add(std::move(core));
}

void TweenManager::Advance(double deltaSeconds) {
  advancing_ = true;
  clock_ += deltaSeconds;
  // A deferred tween's target is its node, which says when it goes: only then are the
  // deferred ones looked at for a gone target.
  const bool lookAtDeferred = nodesGone_ != nodesGoneSeen_;
  nodesGoneSeen_ = nodesGone_;
  for (size_t i = 0; i < tweens_.size(); ++i) {
    TweenCore* seen = tweens_[i].get();
    if (seen->finished || seen->inSequence || seen->paused) continue;
    if (seen->deferred && !lookAtDeferred) continue;
    if (seen->TargetGone()) {
      seen->finished = true;
      continue;
    }
    if (seen->deferred) continue;  // worked out when its value is read
    auto core = tweens_[i];  // copy: callbacks may clear the manager
    core->elapsed += deltaSeconds;
    const double local = core->elapsed - core->delay;
    if (local < 0) continue;
    const bool ran = Guarded("tween", [&] {
      core->Begin();
      const double total = core->TotalDuration();
      core->Goto(std::min(local, total));
      if (core->onUpdate) core->onUpdate();
      if (local >= total && !core->finished) {
        core->finished = true;
        if (core->onComplete) core->onComplete();
      }
    });
    if (!ran) core->finished = true;  // a tween that threw is not run again
    else core->Defer(&clock_, &nodesGone_);
  }
  advancing_ = false;
  std::erase_if(tweens_, [](auto& c) { return c->finished || c->inSequence; });
  for (auto& c : added_) tweens_.push_back(std::move(c));
  added_.clear();
}

size_t TweenManager::KillTarget(const Object* target, bool complete) {
  if (!target) return 0;
  size_t killed = 0;
  for (auto* list : {&tweens_, &added_}) {
    for (size_t i = 0; i < list->size(); ++i) {
      auto core = (*list)[i];
      if (core->finished || !core->hasTarget || core->target != target->Control()) continue;
      Tween(core).Kill(complete);
      ++killed;
    }
  }
  return killed;
}

size_t TweenManager::ActiveCount() const {
  size_t n = 0;
  for (auto& c : tweens_) n += !c->finished && !c->inSequence;
  for (auto& c : added_) n += !c->finished && !c->inSequence;
  return n;
}

void TweenManager::Clear() {
  for (auto* list : {&tweens_, &added_})
    for (auto& c : *list) {
      c->Undefer();
      c->finished = true;
    }
  tweens_.clear();
  added_.clear();
}

}  // namespace engine
