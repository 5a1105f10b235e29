#include "engine/Scene.h"

#include "engine/HookGuard.h"

#include <algorithm>
#include <bit>
#include <typeinfo>

namespace engine {

Scene::~Scene() { Clear(); }

Node* Scene::CreateRoot(std::string name) { return AddRoot(std::make_unique<Node>(std::move(name))); }

Node* Scene::AddRoot(std::unique_ptr<Node> node) {
  Node* raw = node.get();
  raw->parent_ = nullptr;
  Node::HierarchyChanged();
  roots_.push_back(std::move(node));
  raw->SetSceneRecursive(this);
  return raw;
}

Node* Scene::FindNode(std::string_view name) const {
  Node* found = nullptr;
  for (auto& root : roots_) {
    root->Walk([&](Node& n) {
      if (!found && n.name() == name && !n.IsDestroyPending()) found = &n;
    });
    if (found) return found;
  }
  return nullptr;
}

void Scene::Register(Component* component) {
  if (component->registered_) return;
  component->registered_ = true;
  component->registryOrder_ = nextRegistryOrder_++;
  component->registrySlot_ = components_.size();
  components_.push_back(component);
  ++liveComponents_;
  if (!component->started_ || component->WantsUpdate()) AddToFrameList(component);
  if (!component->awoken_) {
    component->awoken_ = true;
    component->Awake();
  }
}

void Scene::Unregister(Component* component) {
  if (!component->registered_) return;
  component->registered_ = false;
  if (component->parked_) {
    component->parked_ = false;
    std::erase(parked_, component);
  }
  if (const size_t at = component->registrySlot_; at < components_.size() && components_[at] == component) {
    components_[at] = nullptr;
    ++removedSlots_;
    --liveComponents_;
  }
  if (component->inFrameList_) {
    component->inFrameList_ = false;
    const size_t slot = component->frameSlot_;
    if (slot < frameList_.size() && frameList_[slot] == component) {
      frameList_[slot] = nullptr;
      SetDue(slot, false);
      ++frameRemovedSlots_;
    }
  }
}

void Scene::AddToFrameList(Component* c) {
  c->inFrameList_ = true;
  c->frameSlot_ = frameList_.size();
  frameList_.push_back(c);
  if (dueBits_.size() * 64 < frameList_.size()) dueBits_.push_back(0);
  SleepChanged(c);
}

void Component::SleepChanged() {
  if (Scene* scene = node_ ? node_->scene() : nullptr) scene->SleepChanged(this);
}

void Scene::SleepChanged(Component* c) {
  const size_t slot = c->frameSlot_;
  if (slot >= frameList_.size() || frameList_[slot] != c) return;
  // Due when the frame it sleeps until has begun (the walk's test is sleepUntil_ > frames_).
  const bool due = c->sleepUntil_ <= frames_;
  SetDue(slot, due);
  if (!due && c->sleepUntil_ != UINT64_MAX) alarms_.push({c->sleepUntil_, c->registryOrder_, slot});
}

void Scene::RingAlarms() {
  while (!alarms_.empty() && alarms_.top().frame <= frames_) {
    const Alarm alarm = alarms_.top();
    alarms_.pop();
    if (alarm.slot >= frameList_.size()) continue;
    Component* c = frameList_[alarm.slot];
    if (c && c->registryOrder_ == alarm.order && c->sleepUntil_ <= frames_) SetDue(alarm.slot, true);
  }
}

size_t Scene::NextDue(size_t from, size_t end) const {
  if (from >= end) return end;
  size_t word = from >> 6;
  uint64_t bits = dueBits_[word] & (~uint64_t{0} << (from & 63));
  while (bits == 0) {
    if (++word * 64 >= end) return end;
    bits = dueBits_[word];
  }
  const size_t at = word * 64 + static_cast<size_t>(std::countr_zero(bits));
  return at < end ? at : end;
}

void Scene::RebuildFrameWalk() {
  dueBits_.assign((frameList_.size() + 63) / 64, 0);
  alarms_ = {};
  for (size_t i = 0; i < frameList_.size(); ++i)
    if (Component* c = frameList_[i]) {
      c->frameSlot_ = i;
      SleepChanged(c);
    }
}

void Scene::Destroy(Node* node) {
  if (!node || node->destroyPending_) return;
  node->destroyPending_ = true;
  pendingNodes_.emplace_back(node);
}

void Scene::Destroy(Component* component) {
  if (!component || component->destroyed_) return;
  pendingComponents_.emplace_back(component);
}

void Scene::DestroyImmediate(Node* node) {
  if (!node) return;
  node->RunDestroyHooks();
  auto owned = node->DetachFromParent();
  if (owned && owned->template_ && Keep(owned)) return;
  owned.reset();
}

namespace {

// The copy still has the template's nodes (extra children allowed) and components, each of
// the template's type and able to be reset to it.
bool SameShape(const Node& copy, const Node& original) {
  const auto& mine = copy.components();
  const auto& theirs = original.components();
  if (mine.size() != theirs.size() || copy.ChildCount() < original.ChildCount()) return false;
  for (size_t i = 0; i < mine.size(); ++i) {
    const Component& c = *mine[i];
    const Component& originalComponent = *theirs[i];
    if (!c.Resettable() || typeid(c) != typeid(originalComponent)) return false;
  }
  for (size_t i = 0; i < original.ChildCount(); ++i) {
    const Node& child = *copy.Child(i);
    if (child.name() != original.Child(i)->name() || !SameShape(child, *original.Child(i))) return false;
  }
  return true;
}

}  // namespace

bool Scene::Keep(std::unique_ptr<Node>& tree) {
  const Node* original = tree->template_;
  auto& kept = kept_[original];
  if (kept.size() >= kKeptPerTemplate || !SameShape(*tree, *original)) return false;
  tree->SetSceneRecursive(nullptr);  // out of the registry and the frame walk
  RetireKept(*tree, *original);
  kept.push_back(std::move(tree));
  return true;
}

void Scene::RetireKept(Node& node, const Node& from) {
  // What was added under the template's nodes goes (its destroy hooks have run), a copy of
  // another template kept in its turn; the rest starts a new identity.
  while (node.children_.size() > from.children_.size()) {
    std::unique_ptr<Node> extra = std::move(node.children_.back());
    node.children_.pop_back();
    extra->parent_ = nullptr;
    if (extra->template_) Keep(extra);
  }
  node.Retire();
  node.source_ = nullptr;
  if (node.scaleSource_) node.scaleSource_->NodeGone();
  node.scaleSource_ = nullptr;
  for (auto& c : node.components_) c->Retire();
  for (size_t i = from.children_.size(); i-- > 0;) RetireKept(*node.children_[i], *from.children_[i]);
}

bool Scene::ResetKept(Node& node, const Node& from) {
  from.SyncSource();
  node.name_ = from.name_;
  node.active_ = from.active_;
  node.activeInHierarchyCache_ = false;
  node.activeCacheEpoch_ = 0;
  node.destroyPending_ = false;
  node.localPosition_ = from.localPosition_;
  node.localEuler_ = from.localEuler_;
  node.localScale_ = from.Scale();
  node.hasRect_ = from.hasRect_;
  node.rect_ = from.rect_;
  for (size_t i = 0; i < node.components_.size(); ++i) {
    Component& c = *node.components_[i];
    const bool reset = c.ResetToCopyOf(*from.components_[i]);
    c.started_ = c.destroyed_ = c.registered_ = c.awoken_ = c.inFrameList_ = c.parked_ = false;
    c.sleepUntil_ = 0;
    c.registryOrder_ = 0;
    c.registrySlot_ = 0;
    c.frameSlot_ = 0;
    if (!reset) return false;
  }
  for (size_t i = from.children_.size(); i-- > 0;)
    if (!ResetKept(*node.children_[i], *from.children_[i])) return false;
  return true;
}

Node* Scene::Instantiate(const Node& original) {
  if (auto it = kept_.find(&original); it != kept_.end()) {
    auto& kept = it->second;
    while (!kept.empty()) {
      std::unique_ptr<Node> tree = std::move(kept.back());
      kept.pop_back();
      // The template may have changed since (it is the caller's); a tree that no longer
      // fits it goes.
      if (!SameShape(*tree, original)) continue;
      if (!ResetKept(*tree, original)) continue;
      // Alive again once every field is reset: the handles the tree held to itself are gone
      // by now, so most control blocks are free to be used again.
      tree->Walk([](Node& n) {
        n.Revive();
        for (auto& c : n.components_) c->Revive();
      });
      tree->template_ = &original;
      return AddRoot(std::move(tree));
    }
  }
  auto copy = original.Clone();
  copy->template_ = &original;
  return AddRoot(std::move(copy));
}

size_t Scene::KeptCopies(const Node& original) const {
  auto it = kept_.find(&original);
  return it == kept_.end() ? 0 : it->second.size();
}

std::unique_ptr<Node> Scene::TakeRoot(Node* node) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == node; });
  if (it == roots_.end()) return nullptr;
  auto owned = std::move(*it);
  roots_.erase(it);
  return owned;
}

void Scene::RemoveRoot(Node* node) { TakeRoot(node).reset(); }

namespace {

// "Update of CustomerNormal on Customer1" for the log line of a hook that threw.
std::string HookName(const Component* component, const char* hook) {
  std::string name = std::string(hook) + " of " + component->TypeName();
  if (component->node()) name += " on " + component->node()->name();
  return name;
}

}  // namespace

void Scene::Update(float deltaTime) {
  ++frames_;
  RingAlarms();
  UnparkActive();
  updating_ = true;
  // Index-based and bounded by the size at the start: components added during the walk
  // wait for the next frame, removed ones leave a null slot. The next due place is looked
  // up after each component ran, so one woken further on by it still runs in this frame.
  const size_t count = frameList_.size();
  for (size_t i = NextDue(0, count); i < count; i = NextDue(i + 1, count)) {
    Component* c = frameList_[i];
    if (!c || c->sleepUntil_ > frames_) continue;
    if (c->started_ && !c->WantsUpdate()) {
      LeaveFrameList(i);
      continue;
    }
    if (!c->IsActiveAndEnabled()) {
      if (!c->started_ && !c->WantsUpdate() && c->node_ && !c->node_->ActiveInHierarchy()) Park(i);
      continue;
    }
    if (!c->started_) {
      c->started_ = true;
      Guarded([c] { return HookName(c, "Start"); }, [c] { c->Start(); });
      if (frameList_[i] != c || !c->IsActiveAndEnabled()) continue;
    }
    if (c->WantsUpdate()) Guarded([c] { return HookName(c, "Update"); }, [c, deltaTime] { c->Update(deltaTime); });
    else LeaveFrameList(i);
  }
  updating_ = false;
}

void Scene::Park(size_t index) {
  Component* c = frameList_[index];
  // The parked ones were all seen inactive at parkedEpoch_; a later change keeps the older
  // epoch, so that the next frame looks at all of them again.
  if (parked_.empty()) parkedEpoch_ = Node::activationEpoch_.load(std::memory_order_relaxed);
  c->parked_ = true;
  parked_.push_back(c);
  LeaveFrameList(index);
}

void Scene::UnparkActive() {
  if (parked_.empty()) return;
  const uint64_t epoch = Node::activationEpoch_.load(std::memory_order_relaxed);
  if (epoch == parkedEpoch_) return;  // nothing was activated or moved: none of them can start
  parkedEpoch_ = epoch;
  std::erase_if(parked_, [this](Component* c) {
    // Most of them sit on a node turned off itself or under one (a hidden part and what it
    // holds): a load or two, not a walk up.
    const Node* n = c->node_;
    if (!n || !n->activeSelf() || (n->parent() && !n->parent()->activeSelf()) || !n->ActiveInHierarchy()) return false;
    c->parked_ = false;
    AddToFrameList(c);
    return true;
  });
}

void Scene::LeaveFrameList(size_t index) {
  frameList_[index]->inFrameList_ = false;
  frameList_[index] = nullptr;
  SetDue(index, false);
  ++frameRemovedSlots_;
}

void Scene::FlushDestroys() {
  // Destroys can queue further destroys from OnDestroy hooks; keep going until none is left.
  while (!pendingComponents_.empty() || !pendingNodes_.empty()) {
    std::vector<Handle<Component>> components;
    components.swap(pendingComponents_);
    for (auto& handle : components) {
      Component* c = handle.Get();
      if (!c || c->destroyed_) continue;
      c->destroyed_ = true;
      c->OnDestroy();
      Node* owner = c->node_;
      if (c->registered_) Unregister(c);
      auto& list = owner->components_;
      list.erase(std::remove_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; }), list.end());
    }
    std::vector<Handle<Node>> nodes;
    nodes.swap(pendingNodes_);
    for (auto& handle : nodes) {
      if (Node* n = handle.Get()) DestroyImmediate(n);
    }
    // The lists keep their room for the next frame unless the hooks queued more meanwhile.
    components.clear();
    nodes.clear();
    if (pendingComponents_.empty()) pendingComponents_.swap(components);
    if (pendingNodes_.empty()) pendingNodes_.swap(nodes);
  }
  if (removedSlots_ > 64 && removedSlots_ * 2 > components_.size()) {
    size_t kept = 0;
    for (size_t i = 0; i < components_.size(); ++i)
      if (Component* c = components_[i]) {
        c->registrySlot_ = kept;
        components_[kept++] = c;
      }
    components_.resize(kept);
    removedSlots_ = 0;
  }
  if (frameRemovedSlots_ > 64 && frameRemovedSlots_ * 2 > frameList_.size()) {
    frameList_.erase(std::remove(frameList_.begin(), frameList_.end(), nullptr), frameList_.end());
    frameRemovedSlots_ = 0;
    RebuildFrameWalk();
  }
}

void Scene::Clear() {
  for (auto& root : roots_) root->RunDestroyHooks();
  while (!roots_.empty()) {
    auto last = std::move(roots_.back());
    roots_.pop_back();
    last.reset();
  }
  pendingNodes_.clear();
  pendingComponents_.clear();
  kept_.clear();
  components_.clear();
  liveComponents_ = 0;
  frameList_.clear();
  frameRemovedSlots_ = 0;
  dueBits_.clear();
  alarms_ = {};
  for (Component* c : parked_) c->parked_ = false;
  parked_.clear();
  removedSlots_ = 0;
}

}  // namespace engine
