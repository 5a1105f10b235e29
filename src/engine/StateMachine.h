#pragma once
// A per-node state machine driven by integer parameters: each update it compares the
// parameter "State" (or the one named in `parameterName`) with the current state and, when
// they differ, leaves the current state (exit hook) and enters the one of that value (enter
// hook). Then the current state's update hook runs. A change written inside a hook takes
// effect on the next update; hooks are never re-entered. Aliases map a parameter value to
// another state (a value that leads straight into a state).

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Node.h"

namespace engine {

class StateMachine final : public ComponentOf<StateMachine> {
  SNACK_COMPONENT(StateMachine)
 public:
  struct State {
    std::function<void()> onEnter;
    std::function<void()> onUpdate;
    std::function<void()> onExit;
  };

  std::string parameterName = "State";

  void AddState(int value, State state) { Slot(states_, value) = std::move(state); }
  void AddAlias(int value, int targetState) { Slot(aliases_, value) = targetState; }
  void SetInteger(const std::string& name, int value) { Slot(parameters_, name) = value; }
  int GetInteger(const std::string& name) const {
    const int* value = Find(parameters_, name);
    return value ? *value : 0;
  }
  // The state entered last; none before the first update.
  std::optional<int> currentState() const { return current_; }

  void Update(float deltaTime) override;
  // The owner calls Update itself, at its own place in the frame: the machine stays out of
  // the frame walk. Asked before the machine starts (whether it updates is fixed for life).
  void DriveFromOwner() { drivenByOwner_ = true; }
  bool WantsUpdate() const override { return !drivenByOwner_; }
  SNACK_RESET_BY_ASSIGNMENT(StateMachine)

  // Diagnostics for replays and balance runs: called with the state value each time any
  // machine enters a state. Empty by default.
  using EnterObserver = std::function<void(int state)>;
  static void SetEnterObserver(EnterObserver observer) { enterObserver() = std::move(observer); }

 private:
  static EnterObserver& enterObserver() {
    static EnterObserver observer;
    return observer;
  }

  // A handful of entries each, looked up by key in a short scan. Kept as vectors so that a
  // machine reset to its template (which has none) keeps their room: the owner that builds
  // its states again in every life of a kept copy allocates nothing for them.
  template <typename Key, typename Value>
  using Table = std::vector<std::pair<Key, Value>>;
  template <typename Key, typename Value, typename Lookup>
  static Value& Slot(Table<Key, Value>& table, const Lookup& key) {
    for (auto& [k, v] : table)
      if (k == key) return v;
    return table.emplace_back(Key(key), Value()).second;
  }
  template <typename Key, typename Value, typename Lookup>
  static const Value* Find(const Table<Key, Value>& table, const Lookup& key) {
    for (auto& [k, v] : table)
      if (k == key) return &v;
    return nullptr;
  }
  Table<int, State> states_;
  Table<int, int> aliases_;
  Table<std::string, int> parameters_;
  std::optional<int> current_;
  bool inHook_ = false;
  bool drivenByOwner_ = false;
};

}  // namespace engine
