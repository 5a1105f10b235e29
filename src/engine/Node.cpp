/*
 * Keeps a scene tree consistent while nodes are moved, placed, cloned and destroyed. A node is
 * owned by its parent's child list or by the scene's root list, and the raw parent and scene
 * pointers are updated as ownership moves. Transform code lets the position or scale source catch
 * up before using the stored values, and reports position writes back to it. Parent changes
 * advance a process-wide counter, which makes cached activity stale.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Scene.h"

namespace engine {
namespace {

// Counter-clockwise with y up: (1, 0) turned by 90 degrees becomes (0, 1). z passes through, and
// exactly zero degrees returns the input without rounding.
base::Vec3 RotateZ(base::Vec3 v, float degrees) {
  if (degrees == 0) return v;
  const float r = degrees * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

}  // namespace

base::Vec3& PositionSource::StoredLocalPosition(Node& node) { return node.localPosition_; }

bool Component::IsActiveAndEnabled() const { return enabled_ && !destroyed_ && node_ && node_->ActiveInHierarchy(); }

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() {
  if (scaleSource_) scaleSource_->NodeGone();
  // Children first, so a component's OnDestroy can still read its ancestors.
  children_.clear();
  // The scene must let go of its pointers before the components are freed.
  for (auto& c : components_) {
    if (scene_ && c->registered_) scene_->Unregister(c.get());
  }
  components_.clear();
}

// The cache holds only while its epoch equals the shared counter. It starts at 0 and the counter
// at 1, so the first call computes. A stale node asks its parent, which refreshes its own cache on
// the way.
bool Node::ActiveInHierarchy() const {
  const uint64_t now = hierarchyEpoch_.load(std::memory_order_relaxed);
  if (activeCacheEpoch_ != now) {
    activeInHierarchyCache_ = active_ && (!parent_ || parent_->ActiveInHierarchy());
    activeCacheEpoch_ = now;
  }
  return activeInHierarchyCache_;
}

size_t Node::SiblingIndex() const {
  if (!parent_ && !scene_) return 0;
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return i;
  return 0;
}

// The index counts positions after this node is taken out: in A, B, C, moving A to 1 gives B, A,
// C. Larger values are clamped to the end, which SetAsLastSibling relies on.
void Node::SetSiblingIndex(size_t index) {
  if (!parent_ && !scene_) return;
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
  if (it == list.end()) return;
  auto self = std::move(*it);
  list.erase(it);
  index = std::min(index, list.size());
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

void Node::SetAsLastSibling() { SetSiblingIndex(SIZE_MAX); }

Node* Node::AddChild(std::string name) {
  auto child = std::make_unique<Node>(std::move(name));
  Node* raw = child.get();
  child->parent_ = this;
  HierarchyChanged();
  children_.push_back(std::move(child));
  if (scene_) raw->SetSceneRecursive(scene_);
  return raw;
}

Node* Node::AdoptChild(std::unique_ptr<Node> child) {
  if (!child) return nullptr;
  Node* raw = child.get();
  raw->parent_ = this;
  HierarchyChanged();
  children_.push_back(std::move(child));
  // Runs after linking, so components are registered with their ancestors already in place.
  raw->SetSceneRecursive(scene_);
  return raw;
}

std::unique_ptr<Node> Node::DetachFromParent() {
  if (parent_) {
    auto& list = parent_->children_;
    auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
    auto self = std::move(*it);
    list.erase(it);
    parent_ = nullptr;
    HierarchyChanged();
    return self;
  }
  if (scene_) return scene_->TakeRoot(this);
  return nullptr;
}

void Node::SetParent(Node* newParent) {
  if (newParent == parent_ && (newParent || scene_)) return;
  // Refuses a parent inside this subtree, which would close a cycle.
  if (newParent && (newParent == this || newParent->IsDescendantOf(this))) return;
  // The source must catch up under the old parent, before the local position gets a new meaning.
  SyncSource();
  Scene* targetScene = newParent ? newParent->scene_ : scene_;
  auto self = DetachFromParent();
  if (!self) return;  // a detached tree is owned by its creator; it cannot re-parent itself
  if (newParent) {
    parent_ = newParent;
    HierarchyChanged();
    newParent->children_.push_back(std::move(self));
  } else if (targetScene) {
    targetScene->roots_.push_back(std::move(self));
  }
  if (targetScene != scene_) SetSceneRecursive(targetScene);
  // The local position is unchanged but may now be another world place, so the source has to be
  // told.
  if (source_) source_->PositionWritten();
}

Node* Node::FindChild(std::string_view name) const {
  for (auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

Node* Node::Find(std::string_view path) const {
  const Node* current = this;
  size_t start = 0;
  while (current && start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    current = current->FindChild(path.substr(start, end - start));
    start = end + 1;
  }
  return const_cast<Node*>(current);
}

void Node::Walk(const std::function<void(Node&)>& visit) {
  visit(*this);
  // Index-based: a visitor may append children.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->Walk(visit);
}

bool Node::IsDescendantOf(const Node* ancestor) const {
  for (const Node* n = parent_; n; n = n->parent_)
    if (n == ancestor) return true;
  return false;
}

// Scales, rotates, then translates at each level up to the root. With scale 2, rotation 90 and
// position (10, 0), local (1, 0) goes to (2, 0), (0, 2), then (10, 2).
base::Vec3 Node::TransformPoint(base::Vec3 local) const {
  SyncSource();
  base::Vec3 p = base::Vec3::Scale(local, Scale());
  p = RotateZ(p, localEuler_.z) + localPosition_;
  return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse, outermost ancestor first. An axis with zero scale has no
// inverse and yields 0 instead of a division by zero.
base::Vec3 Node::InverseTransformPoint(base::Vec3 world) const {
  base::Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  SyncSource();
  p = RotateZ(p - localPosition_, -localEuler_.z);
  auto safe = [](float v, float s) { return s == 0 ? 0.0f : v / s; };
  const base::Vec3& scale = Scale();
  return {safe(p.x, scale.x), safe(p.y, scale.y), safe(p.z, scale.z)};
}

base::Vec3 Node::position() const {
  SyncSource();
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Node::SetPosition(base::Vec3 world) {
  SyncSource();
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
  if (source_) source_->PositionWritten();
}

base::Vec3 Node::lossyScale() const {
  return parent_ ? base::Vec3::Scale(parent_->lossyScale(), Scale()) : Scale();
}

// Angles are summed without wrapping: 270 under a parent at 180 reads 450.
base::Vec3 Node::eulerAngles() const { return parent_ ? parent_->eulerAngles() + localEuler_ : localEuler_; }

void Node::SetEulerAngles(base::Vec3 world) {
  localEuler_ = parent_ ? world - parent_->eulerAngles() : world;
}

Component* Node::AttachComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->node_ = this;
  components_.push_back(std::move(component));
  if (scene_) scene_->Register(raw);
  return raw;
}

// In a scene the removal is left to the scene; otherwise the component is freed here, and the
// pointer is invalid on return.
void Node::DestroyComponent(Component* component) {
  if (!component || component->node_ != this || component->destroyed_) return;
  if (scene_) {
    scene_->Destroy(component);
    return;
  }
  auto it = std::find_if(components_.begin(), components_.end(), [&](auto& c) { return c.get() == component; });
  if (it != components_.end()) components_.erase(it);
}

void Node::SetSceneRecursive(Scene* scene) {
  if (scene_ == scene) {
    // Descends even when this node already matches, since a child's scene may still differ.
    for (auto& child : children_) child->SetSceneRecursive(scene);
    return;
  }
  if (scene_)
    for (auto& c : components_)
      if (c->registered_) scene_->Unregister(c.get());
  scene_ = scene;
  if (scene_)
    for (size_t i = 0; i < components_.size(); ++i) scene_->Register(components_[i].get());
  for (auto& child : children_) child->SetSceneRecursive(scene);
}

void Node::RunDestroyHooks() {
  for (auto& child : children_) child->RunDestroyHooks();
  for (auto& c : components_) {
    if (c->destroyed_) continue;
    // Set before the hook, so a repeated or nested call skips this component and OnDestroy runs
    // once.
    c->destroyed_ = true;
    c->OnDestroy();
  }
}

// References are remapped in a second pass, once the map is complete, because a component may
// refer to a node cloned after it.
std::unique_ptr<Node> Node::Clone() const {
  NodeMap map;
  auto copy = CloneInto(map);
  copy->Walk([&](Node& n) {
    for (auto& c : n.components_) c->RemapReferences(map);
  });
  return copy;
}

std::unique_ptr<Node> Node::CloneInto(NodeMap& map) const {
  auto copy = std::make_unique<Node>(name_);
  map[this] = copy.get();
  copy->active_ = active_;
  // The copy gets the current position and scale as plain values; the sources themselves are not
  // carried over.
  SyncSource();
  copy->localPosition_ = localPosition_;
  copy->localEuler_ = localEuler_;
  copy->localScale_ = Scale();
  copy->hasRect_ = hasRect_;
  copy->rect_ = rect_;
  for (auto& c : components_) {
    if (c->destroyed_) continue;
    auto clone = c->Clone();
    clone->node_ = copy.get();
    // The clone begins its own life: not started, and unregistered until its tree enters a scene.
    clone->started_ = false;
    clone->registered_ = false;
    copy->components_.push_back(std::move(clone));
  }
  for (auto& child : children_) {
    if (child->destroyPending_) continue;
    auto childCopy = child->CloneInto(map);
    childCopy->parent_ = copy.get();
    copy->children_.push_back(std::move(childCopy));
  }
  return copy;
}

}  // namespace engine
