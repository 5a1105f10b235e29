#pragma once
// A node of the scene tree: name, active flag, parent and ordered children, a local
// transform (position, Euler angles in degrees, scale), an optional UI rectangle
// (size, anchored position, anchors, pivot) and owned components.
//
// Nodes are owned by their parent (or by the scene for roots). Destroy() is deferred to the
// end of the frame; DestroyImmediate() removes at once. Handles (engine/Object.h) tell
// whether a node is gone.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "base/Vec3.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {

class Scene;
class Node;

// Something that places a node over time without touching it every frame (a walker that
// knows where it will be at any frame): the node asks it to bring the local position up to
// date before the position is read or written, and tells it when someone else wrote it.
class PositionSource {
 public:
  virtual ~PositionSource() = default;
  virtual void SyncPosition() = 0;
  // The node's position was written (or its parent changed) by someone other than the source.
  virtual void PositionWritten() = 0;

 protected:
  // The stored local position itself, without asking the source.
  static base::Vec3& StoredLocalPosition(Node& node);
};

// Something that sets a node's scale as a function of time (an endless pulse) without
// writing it every frame: the node asks it to bring the scale up to date before the scale is
// read, and tells it when someone else writes the scale.
class ScaleSource {
 public:
  virtual ~ScaleSource() = default;
  virtual void SyncScale() = 0;
  virtual void ScaleWritten() = 0;
  // The node is destroyed (or kept for a new life): the source will not be asked again.
  virtual void NodeGone() {}
};

struct RectData {
  base::Vec2 anchoredPosition;
  base::Vec2 sizeDelta{100, 100};
  base::Vec2 anchorMin{0.5f, 0.5f};
  base::Vec2 anchorMax{0.5f, 0.5f};
  base::Vec2 pivot{0.5f, 0.5f};
};

#define SNACK_COMPONENT(Name)                           \
 public:                                                \
  static constexpr const char* kTypeName = #Name;       \
  std::string TypeName() const override { return kTypeName; }

class Node : public Object {
 public:
  explicit Node(std::string name = "GameObject");
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  ~Node() override;

  // --- identity and activity
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  bool activeSelf() const { return active_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    HierarchyChanged(active);
  }
  Scene* scene() const { return scene_; }
  bool IsDestroyPending() const { return destroyPending_; }

  // --- hierarchy
  Node* parent() const { return parent_; }
  const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
  size_t ChildCount() const { return children_.size(); }
  Node* Child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
  size_t SiblingIndex() const;
  void SetSiblingIndex(size_t index);
  void SetAsLastSibling();
  // Creates a child at the end of the child list.
  Node* AddChild(std::string name);
  // Takes a detached tree (a clone, a built template) as the last child.
  Node* AdoptChild(std::unique_ptr<Node> child);
  // Moves this node under newParent (null: scene root). Keeps the local transform.
  void SetParent(Node* newParent);
  // Direct child of that name, or null.
  Node* FindChild(std::string_view name) const;
  // Path lookup "A/B/C" among descendants, like a transform Find.
  Node* Find(std::string_view path) const;
  // Depth-first walk of the subtree, this node first, inactive nodes included.
  void Walk(const std::function<void(Node&)>& visit);
  bool IsDescendantOf(const Node* ancestor) const;

  // --- transform
  base::Vec3 localPosition() const {
    SyncSource();
    return localPosition_;
  }
  void SetLocalPosition(base::Vec3 p) {
    SyncSource();
    localPosition_ = p;
    if (source_) source_->PositionWritten();
  }
  base::Vec3 localScale() const { return Scale(); }
  void SetLocalScale(base::Vec3 s) {
    if (scaleSource_) [[unlikely]]
      scaleSource_->ScaleWritten();  // before: the value written here is the one that holds
    localScale_ = s;
  }
  base::Vec3 localEulerAngles() const { return localEuler_; }
  void SetLocalEulerAngles(base::Vec3 e) { localEuler_ = e; }
  // World values: scale and z rotation of the ancestors applied (the game is flat).
  base::Vec3 position() const;
  void SetPosition(base::Vec3 world);
  base::Vec3 lossyScale() const;
  base::Vec3 eulerAngles() const;
  void SetEulerAngles(base::Vec3 world);
  base::Vec3 TransformPoint(base::Vec3 local) const;
  base::Vec3 InverseTransformPoint(base::Vec3 world) const;
  // One source at a time places this node (null: none); the source clears it when it goes.
  void SetPositionSource(PositionSource* source) { source_ = source; }
  PositionSource* positionSource() const { return source_; }
  // The same for the scale; the source writes through SetScaleFromSource.
  void SetScaleSource(ScaleSource* source) { scaleSource_ = source; }
  ScaleSource* scaleSource() const { return scaleSource_; }
  void SetScaleFromSource(base::Vec3 s) { localScale_ = s; }

  // --- UI rectangle
  bool hasRect() const { return hasRect_; }
  RectData& rect() { hasRect_ = true; return rect_; }
  const RectData& rect() const { return rect_; }

  // --- components
  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    AttachComponent(std::move(component));
    return raw;
  }
  Component* AttachComponent(std::unique_ptr<Component> component);
  template <typename T>
  T* GetComponent() const {
    for (auto& c : components_) {
      if (c->destroyed()) continue;
      // Named first: typeid of `*c` would call the pointer's operator* inside typeid.
      const Component& component = *c;
      // A final type is matched by its exact type, without a cast search.
      if constexpr (std::is_final_v<T>) {
        if (typeid(component) == typeid(T)) return static_cast<T*>(c.get());
      } else {
        // A cast that fails searches all the bases of the component's type: a type once
        // found not to be a T is stepped over after that.
        const std::type_info& type = typeid(component);
        if (IsKnownNot<T>(type)) continue;
        if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
        KnownNot<T>().push_back(&type);
      }
    }
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->destroyed()) out.push_back(typed);
    return out;
  }
  // Components of type T in this subtree, depth first; inactive nodes included.
  template <typename T>
  std::vector<T*> GetComponentsInChildren() {
    std::vector<T*> out;
    Walk([&](Node& n) {
      for (auto* c : n.GetComponents<T>()) out.push_back(c);
    });
    return out;
  }
  template <typename T>
  T* GetComponentInParent() const {
    for (const Node* n = this; n; n = n->parent_)
      if (auto* c = n->GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Removes a component at the end of the frame (at once when the node is not in a scene).
  void DestroyComponent(Component* component);

  // Deep copy of this subtree (components cloned, references inside remapped); the copy
  // has no parent and no scene until it is placed.
  std::unique_ptr<Node> Clone() const;

 private:
  friend class Scene;
  friend class PositionSource;
  void SyncSource() const {
    if (source_) [[unlikely]]
      source_->SyncPosition();
  }
  const base::Vec3& Scale() const {
    if (scaleSource_) [[unlikely]]
      scaleSource_->SyncScale();
    return localScale_;
  }
  std::unique_ptr<Node> CloneInto(NodeMap& map) const;
  // The component types (exact dynamic types) seen not to derive from T, on this thread.
  template <typename T>
  static std::vector<const std::type_info*>& KnownNot() {
    thread_local std::vector<const std::type_info*> types;
    return types;
  }
  template <typename T>
  static bool IsKnownNot(const std::type_info& type) {
    for (const std::type_info* known : KnownNot<T>())
      if (known == &type) return true;
    return false;
  }
  void SetSceneRecursive(Scene* scene);
  std::unique_ptr<Node> DetachFromParent();
  void RunDestroyHooks();

  // Any change of an active flag or of a parent makes every cached hierarchy activity stale:
  // one counter for the whole process, so a change costs one increment and a lookup that
  // finds its cache current costs one comparison instead of a walk up the ancestors.
  // A second counter leaves out deactivations: only a change that may make an inactive node
  // active (a node activated, a parent changed) can wake what waits for its node to be active.
  static void HierarchyChanged(bool mayActivate = true) {
    hierarchyEpoch_.fetch_add(1, std::memory_order_relaxed);
    if (mayActivate) activationEpoch_.fetch_add(1, std::memory_order_relaxed);
  }
  static inline std::atomic<uint64_t> hierarchyEpoch_{1};
  static inline std::atomic<uint64_t> activationEpoch_{1};

  std::string name_;
  bool active_ = true;
  mutable bool activeInHierarchyCache_ = false;
  mutable uint64_t activeCacheEpoch_ = 0;
  bool destroyPending_ = false;
  Node* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  base::Vec3 localPosition_;
  PositionSource* source_ = nullptr;
  base::Vec3 localEuler_;
  base::Vec3 localScale_{1, 1, 1};
  ScaleSource* scaleSource_ = nullptr;
  bool hasRect_ = false;
  RectData rect_;
  // The template this tree's root was instantiated from (Scene::Instantiate), or null.
  const Node* template_ = nullptr;
};

}  // namespace engine
