#pragma once
// Base of everything attached to a node. The scene calls the hooks in a fixed order:
//   Awake    - at once, when the component is added (the node may still be inactive)
//   Start    - before the component's first Update, in the first frame it is enabled
//   Update   - every fixed step while the node is active in the hierarchy and enabled
//   OnDestroy- when the component or its node is destroyed
// Components are cloned with their node (templates, pools): ComponentOf<Derived> supplies
// Clone() from the copy constructor, and RemapReferences() lets a clone point node
// references inside the cloned subtree at the cloned nodes.

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/Object.h"

namespace engine {

class Node;
using NodeMap = std::unordered_map<const Node*, Node*>;

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other) : Object(other), enabled_(other.enabled_) {}
  // Like the copy: the settings, never the identity or the place in a scene.
  Component& operator=(const Component& other) {
    Object::operator=(other);
    enabled_ = other.enabled_;
    return *this;
  }
  ~Component() override = default;

  Node* node() const { return node_; }
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on) { enabled_ = on; }
  // Enabled and its node active in the hierarchy.
  bool IsActiveAndEnabled() const;
  bool started() const { return started_; }
  bool destroyed() const { return destroyed_; }

  virtual void Awake() {}
  virtual void Start() {}
  virtual void Update(float /*deltaTime*/) {}
  virtual void OnDestroy() {}
  // Components that do nothing per frame say so, and the scene leaves them out of the frame
  // walk once they have started. The answer must not change over the component's life.
  virtual bool WantsUpdate() const { return true; }
  // A component that knows its frames change nothing until scene frame `frame` (see
  // Scene::frames) sleeps: the frame walk passes it by until then, or until WakeUp. It keeps
  // its place in the walk's order, so a component woken by one updated before it in a frame
  // still updates in that frame.
  void SleepUntil(uint64_t frame) {
    sleepUntil_ = frame;
    if (inFrameList_) SleepChanged();
  }
  void WakeUp() {
    if (sleepUntil_ == 0) return;
    sleepUntil_ = 0;
    if (inFrameList_) SleepChanged();
  }
  bool asleep() const { return sleepUntil_ != 0; }

  virtual std::unique_ptr<Component> Clone() const = 0;
  virtual void RemapReferences(const NodeMap& /*map*/) {}
  // A scene keeps the destroyed copies of a template whose components can all be made again
  // what Clone() of the template's component gives (see Scene::Instantiate): such a component
  // sets every field of its own as that copy has it and answers true. The scene resets the
  // hooks' bookkeeping and the identity. A component that holds references to nodes of its
  // template (RemapReferences) or anything a copy does not start with answers false.
  virtual bool ResetToCopyOf(const Component& /*original*/) { return false; }
  virtual bool Resettable() const { return false; }
  // Fields read from a template; unknown keys are ignored.
  virtual void LoadFromJson(const nlohmann::json& /*fields*/) {}
  virtual std::string TypeName() const = 0;

 private:
  friend class Node;
  friend class Scene;
  // Tells the scene's frame walk that this component's sleep changed.
  void SleepChanged();
  Node* node_ = nullptr;
  bool enabled_ = true;
  bool started_ = false;
  bool destroyed_ = false;
  bool registered_ = false;
  bool awoken_ = false;
  bool inFrameList_ = false;
  bool parked_ = false;      // waits, not started, for its node to become active
  uint64_t sleepUntil_ = 0;  // 0: awake
  uint64_t registryOrder_ = 0;  // its place in the scene's registry (increasing with registration)
  size_t registrySlot_ = 0;     // its index in the scene's registry while registered_
  size_t frameSlot_ = 0;        // its place in the scene's frame walk while inFrameList_
};

// A component whose assignment copies every field opts in to being kept with this in its
// public part (see Component::ResetToCopyOf). A class derived from it is not resettable until
// it says so itself: its own fields would be left as they are.
#define SNACK_RESET_BY_ASSIGNMENT(Name)                                                 \
  bool Resettable() const override { return typeid(*this) == typeid(Name); }           \
  bool ResetToCopyOf(const engine::Component& original) override { return this->AssignFrom(original); }

template <typename Derived>
class ComponentOf : public Component {
 public:
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }

 protected:
  // ResetToCopyOf for a component whose copy and assignment both copy every field.
  bool AssignFrom(const Component& original) {
    static_cast<Derived&>(*this) = static_cast<const Derived&>(original);
    return true;
  }
  // ResetToCopyOf for a component whose copy starts some fields afresh: a fresh copy of the
  // original, assigned field by field.
  bool AssignCopyOf(const Component& original) {
    static_cast<Derived&>(*this) = Derived(static_cast<const Derived&>(original));
    return true;
  }
};

}  // namespace engine
