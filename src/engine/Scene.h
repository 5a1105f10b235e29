#pragma once
// The loaded scene: its root nodes, the registry of live components that the frame walk
// calls, and the queue of deferred destroys that runs at the end of every frame.

#include <memory>
#include <queue>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Node.h"

namespace engine {

class Scene {
 public:
  Scene() = default;
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  Node* CreateRoot(std::string name);
  // Places a detached node tree at the scene root (the last root).
  Node* AddRoot(std::unique_ptr<Node> node);
  const std::vector<std::unique_ptr<Node>>& roots() const { return roots_; }

  // First node of that name, depth first over the roots in order, inactive included.
  Node* FindNode(std::string_view name) const;
  template <typename T>
  T* FindComponentOfType() const {
    for (auto* c : components_)
      if (c && !c->destroyed())
        if (auto* typed = dynamic_cast<T*>(c)) return typed;
    return nullptr;
  }

  // Deferred: hooks and removal happen in FlushDestroys at the end of the frame.
  void Destroy(Node* node);
  void Destroy(Component* component);
  // At once (pools, tests, shutdown).
  void DestroyImmediate(Node* node);

  // A copy of `original` (a template) placed as the last root, as AddRoot(original.Clone())
  // gives it. Destroying such a copy's root keeps the tree when every component of it can be
  // made again what a copy of the template's starts with (Component::ResetToCopyOf) and the
  // tree still has the template's nodes; anything added under them goes as usual. The next
  // Instantiate of that template takes a kept tree, resets it to the template and places it:
  // its hooks, its place in the frame walk and its identity are those of a new copy (every
  // handle to its earlier life reads as destroyed), with nothing allocated.
  Node* Instantiate(const Node& original);
  size_t KeptCopies(const Node& original) const;

  // One frame of per-frame hooks: Start for components not started yet, then Update.
  void Update(float deltaTime);
  void FlushDestroys();
  // Destroys every node (shutdown or a fresh game in tests).
  void Clear();

  size_t ComponentCount() const { return liveComponents_; }
  // Frame walks begun so far: the clock of components that work out what their frames
  // would have done instead of being called every frame.
  uint64_t frames() const { return frames_; }

 private:
  friend class Node;
  friend class Component;
  void Register(Component* component);
  void Unregister(Component* component);
  void RemoveRoot(Node* node);
  void LeaveFrameList(size_t index);
  std::unique_ptr<Node> TakeRoot(Node* node);

  std::vector<std::unique_ptr<Node>> roots_;
  std::vector<Component*> components_;  // registration order; null where removed
  uint64_t nextRegistryOrder_ = 1;
  size_t liveComponents_ = 0;
  size_t removedSlots_ = 0;
  // What the frame walk visits, in registration order: components not started yet and those
  // that update every frame. A started component that does nothing per frame leaves it for
  // good (whether a component updates is fixed for its life), so the walk does not pay for
  // the many pictures, texts and buttons of the screens.
  std::vector<Component*> frameList_;
  size_t frameRemovedSlots_ = 0;
  // Which places of the frame walk are due this frame (one bit a place): a sleeping
  // component's bit is clear, so the walk steps over the many sleepers a word at a time
  // instead of looking at each. A sleeper with a wake frame has an alarm that sets its bit
  // when that frame's walk begins; an alarm whose component moved, woke or slept on is dropped.
  std::vector<uint64_t> dueBits_;
  struct Alarm {
    uint64_t frame;
    uint64_t order;  // the registration order of the component it was set for
    size_t slot;
  };
  struct AlarmLater {
    bool operator()(const Alarm& a, const Alarm& b) const { return a.frame > b.frame; }
  };
  std::priority_queue<Alarm, std::vector<Alarm>, AlarmLater> alarms_;
  void AddToFrameList(Component* c);
  void SetDue(size_t slot, bool due) {
    const uint64_t bit = uint64_t{1} << (slot & 63);
    if (due) dueBits_[slot >> 6] |= bit;
    else dueBits_[slot >> 6] &= ~bit;
  }
  // The first due place at or after `from`, or `end`.
  size_t NextDue(size_t from, size_t end) const;
  void SleepChanged(Component* c);
  void RingAlarms();
  // After the list was compacted: places, bits and alarms again from the components.
  void RebuildFrameWalk();
  // Components that do nothing per frame and wait to start on a node not active (a hidden
  // bubble's pictures and texts): looked at again only when some activity or parent changed,
  // and back in the frame walk, at its end, once their node is active.
  std::vector<Component*> parked_;
  uint64_t parkedEpoch_ = 0;
  void Park(size_t index);
  void UnparkActive();
  // Destroyed copies of templates, kept for the next Instantiate (at most kKeptPerTemplate each).
  static constexpr size_t kKeptPerTemplate = 64;
  std::unordered_map<const Node*, std::vector<std::unique_ptr<Node>>> kept_;
  bool Keep(std::unique_ptr<Node>& tree);
  // Depth first over a kept tree and its template, children last to first: the one order
  // both walks keep, so the kept copies of templates inside come back in the order they went.
  void RetireKept(Node& node, const Node& from);
  static bool ResetKept(Node& node, const Node& from);
  std::vector<Handle<Node>> pendingNodes_;
  std::vector<Handle<Component>> pendingComponents_;
  bool updating_ = false;
  uint64_t frames_ = 0;
};

}  // namespace engine
