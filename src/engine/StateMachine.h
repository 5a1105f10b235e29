#pragma once
// A per-node state machine driven by integer parameters: each update it compares the
// parameter "State" (or the one named in `parameterName`) with the current state and, when
// they differ, leaves the current state (exit hook) and enters the one of that value (enter
// hook). Then the current state's update hook runs. A change written inside a hook takes
// effect on the next update; hooks are never re-entered. Aliases map a parameter value to
// another state (a value that leads straight into a state).

#include <functional>
#include <map>
#include <optional>
#include <string>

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

  void AddState(int value, State state) { states_[value] = std::move(state); }
  void AddAlias(int value, int targetState) { aliases_[value] = targetState; }
  void SetInteger(const std::string& name, int value) { parameters_[name] = value; }
  int GetInteger(const std::string& name) const {
    auto it = parameters_.find(name);
    return it == parameters_.end() ? 0 : it->second;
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

  std::map<int, State> states_;
  std::map<int, int> aliases_;
  std::map<std::string, int> parameters_;
  std::optional<int> current_;
  bool inHook_ = false;
  bool drivenByOwner_ = false;
};

}  // namespace engine
