/*
 * Creates tweens and steps them once per Advance. New ones go to tweens_, or to added_ while a
 * walk is running, and are dropped once finished or taken into a sequence. Tweens that defer move
 * to deferred_ after the walk, and two counters raised by the tweens themselves tell when that
 * list must be looked at. The walk runs in creation order, and a tween that comes back from
 * deferral is put in its old place.
 */
#include "engine/TweenManager.h"

#include "engine/HookGuard.h"

#include <algorithm>
#include <cmath>
#include <utility>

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
  // Both hooks share this value: onStart fills it and apply reads it, so Begin has to run before
  // Goto.
  auto from = std::make_shared<T>();
  core->duration = std::max(duration, 0.0);
  core->onStart = [from, get = std::move(get)] { *from = get(); };
  core->apply = [from, to, set = std::move(set)](float t) { set(Lerp(*from, to, t)); };
  return core;
}

// A tween of a node's own value (position, scale, angles): the node's handle and the values
// live beside the core, and the hooks capture only where they are, so a tween costs two
// allocations instead of one per captured function.
template <typename T>
std::shared_ptr<TweenCore> MakeNodeCore(Node* node, T to, double duration, T whenGone, T (*read)(const Node&),
                                        void (*write)(Node&, T)) {
  struct State {
    Handle<Node> node;
    T from;
    T to;
    T whenGone;
    T (*read)(const Node&);
    void (*write)(Node&, T);
  };
  auto core = std::make_shared<TweenCore>();
  auto state = std::make_shared<State>(State{Handle<Node>(node), T(), to, whenGone, read, write});
  // A raw pointer is enough for the hooks, because core->state keeps the object for as long as the
  // core lives.
  State* st = state.get();
  core->duration = std::max(duration, 0.0);
  core->onStart = [st] {
    const Node* n = st->node.Get();
    st->from = n ? st->read(*n) : st->whenGone;
  };
  core->apply = [st](float t) {
    if (Node* n = st->node.Get()) st->write(*n, Lerp(st->from, st->to, t));
  };
  core->state = std::move(state);
  return core;
}

}  // namespace

// A handle may keep a core alive after the manager. Undeferring ends its use of the manager's
// clock and counters while they still exist.
TweenManager::~TweenManager() {
  for (auto* list : {&tweens_, &added_, &deferred_})
    for (auto& c : *list) c->Undefer();
}

Tween TweenManager::Add(std::shared_ptr<TweenCore> core) {
  // Orders only rise, so appending keeps tweens_ sorted, which the binary search in
  // ReturnUndeferred relies on.
  core->order = nextOrder_++;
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
  // The getter returns a constant, so the start is fixed now. No target is set, so the tween does
  // not end with an object.
  return Float([from] { return from; }, std::move(set), to, duration);
}

// A null node still sets hasTarget, so the target counts as gone and the walk finishes the tween
// without a write.
Tween TweenManager::Move(Node* node, base::Vec3 to, double duration) {
  return Add(MakeNodeCore<base::Vec3>(
                 node, to, duration, base::Vec3(), [](const Node& n) { return n.localPosition(); },
                 [](Node& n, base::Vec3 v) { n.SetLocalPosition(v); }))
      .SetTarget(node);
}

Tween TweenManager::MoveWorld(Node* node, base::Vec3 to, double duration) {
  return Add(MakeNodeCore<base::Vec3>(
                 node, to, duration, base::Vec3(), [](const Node& n) { return n.position(); },
                 [](Node& n, base::Vec3 v) { n.SetPosition(v); }))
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
  Tween tween = Add(MakeNodeCore<base::Vec3>(
                        node, to, duration, base::Vec3::One(), [](const Node& n) { return n.localScale(); },
                        [](Node& n, base::Vec3 v) { n.SetLocalScale(v); }))
                    .SetTarget(node);
  // No other factory sets this, so only tweens made here can be deferred.
  tween.core()->scaleNode = node;
  return tween;
}

Tween TweenManager::Rotate(Node* node, base::Vec3 toEuler, double duration) {
  return Add(MakeNodeCore<base::Vec3>(
                 node, toEuler, duration, base::Vec3(), [](const Node& n) { return n.localEulerAngles(); },
                 [](Node& n, base::Vec3 v) { n.SetLocalEulerAngles(v); }))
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
  // The length comes from the children. An empty sequence lasts 0 seconds and completes on the
  // first Advance that steps it, so add children before then.
  auto core = std::make_shared<TweenCore>();
  core->isSequence = true;
  core->ease = Ease::Linear;
  return Add(std::move(core));
}

// Without `after`, every tween that came back is returned. During the walk only those later in
// order than the running one are: if 3 and 8 come back while 5 runs, 8 still runs in this frame
// and 3 waits for the next SweepDeferred. Insertion lands behind `after`, so the walk's index
// stays right.
void TweenManager::ReturnUndeferred(const TweenCore* after) {
  std::erase_if(deferred_, [&](std::shared_ptr<TweenCore>& c) {
    if (c->deferred || c->finished || c->inSequence || (after && c->order <= after->order)) return false;
    c->caughtUp = after != nullptr;
    auto at = std::upper_bound(tweens_.begin(), tweens_.end(), c->order,
                               [](uint64_t order, const auto& t) { return order < t->order; });
    tweens_.insert(at, std::move(c));
    return true;
  });
}

void TweenManager::SweepDeferred() {
  // With neither counter moved there is nothing to do, and the list is not scanned. Kill undefers
  // first, so a killed tween raises a counter too and is dropped below.
  if (nodesGone_ == nodesGoneSeen_ && undeferrals_ == undeferralsSeen_) return;
  // A deferred tween's target is its node, which says when it goes: only then are the
  // deferred ones looked at for a gone target.
  const bool lookForGone = nodesGone_ != nodesGoneSeen_;
  nodesGoneSeen_ = nodesGone_;
  undeferralsSeen_ = undeferrals_;
  ReturnUndeferred(nullptr);
  std::erase_if(deferred_, [lookForGone](const std::shared_ptr<TweenCore>& c) {
    if (c->finished || c->inSequence) return true;
    if (!lookForGone || !c->TargetGone()) return false;
    c->finished = true;
    return true;
  });
}

void TweenManager::Advance(double deltaSeconds) {
  advancing_ = true;
  // Moved before the sweep and the walk, so a deferred tween read from a callback shows this
  // frame's time, and one deferred in the walk pairs this clock with an elapsed time that already
  // holds the step.
  clock_ += deltaSeconds;
  SweepDeferred();
  uint64_t undeferralsInWalk = undeferrals_;
  // Walked by index, because ReturnUndeferred may insert into the list and a callback may clear
  // it, which would invalidate iterators.
  for (size_t i = 0; i < tweens_.size(); ++i) {
    TweenCore* seen = tweens_[i].get();
    // Cleared before the skips below, so a paused tween does not carry the flag into a later frame
    // and lose that frame's step.
    const bool caughtUp = std::exchange(seen->caughtUp, false);
    if (seen->finished || seen->inSequence || seen->paused || seen->deferred) continue;
    if (seen->TargetGone()) {
      seen->finished = true;
      continue;
    }
    auto core = tweens_[i];  // copy: callbacks may clear the manager
    if (!caughtUp) core->elapsed += deltaSeconds;
    const double local = core->elapsed - core->delay;
    if (local < 0) continue;
    const bool ran = Guarded("tween", [&] {
      core->Begin();
      const double total = core->TotalDuration();
      // Overshoot is cut off: duration 0.5 and delay 0.2 at elapsed 0.75 gives local 0.55, applied
      // as 0.5. An endless total is infinite and leaves local as it is.
      core->Goto(std::min(local, total));
      if (core->onUpdate) core->onUpdate();
      // onUpdate may have killed the tween, and Kill has then already dealt with completion.
      if (local >= total && !core->finished) {
        core->finished = true;
        if (core->onComplete) core->onComplete();
      }
    });
    if (!ran) core->finished = true;  // a tween that threw is not run again
    else core->Defer(&clock_, &nodesGone_, &undeferrals_);
    // A callback brought a deferred tween back: one the walk has yet to reach runs in this
    // frame, as it would have in its place.
    if (undeferrals_ != undeferralsInWalk) {
      undeferralsInWalk = undeferrals_;
      ReturnUndeferred(core.get());
    }
  }
  advancing_ = false;
  // Entries are taken out only after the walk, so its index never skips one.
  std::erase_if(tweens_, [this](std::shared_ptr<TweenCore>& c) {
    if (c->finished || c->inSequence) return true;
    if (!c->deferred) return false;
    deferred_.push_back(std::move(c));
    return true;
  });
  // Tweens made by callbacks get their first step in the next Advance. Their orders are higher
  // than those already listed, so the list stays sorted.
  for (auto& c : added_) tweens_.push_back(std::move(c));
  added_.clear();
}

size_t TweenManager::KillTarget(const Object* target, bool complete) {
  if (!target) return 0;
  size_t killed = 0;
  for (auto* list : {&tweens_, &added_, &deferred_}) {
    for (size_t i = 0; i < list->size(); ++i) {
      const TweenCore& seen = *(*list)[i];
      // Finished tweens stay listed until an Advance removes them; skipping them keeps them out of
      // the count.
      if (seen.finished || !seen.hasTarget || seen.target != target->Control()) continue;
      auto core = (*list)[i];  // copy: a completion callback may change the list
      Tween(core).Kill(complete);
      ++killed;
    }
  }
  return killed;
}

size_t TweenManager::ActiveCount() const {
  size_t n = 0;
  for (auto* list : {&tweens_, &added_, &deferred_})
    for (auto& c : *list) n += !c->finished && !c->inSequence;
  // Paused and delayed tweens count as active. A sequence counts once, without its children.
  return n;
}

void TweenManager::Clear() {
  for (auto* list : {&tweens_, &added_, &deferred_})
    for (auto& c : *list) {
      // Leaves the node at its present scale and detaches the tween from it. onComplete is not
      // called.
      c->Undefer();
      c->finished = true;
    }
  tweens_.clear();
  added_.clear();
  deferred_.clear();
}

}  // namespace engine
