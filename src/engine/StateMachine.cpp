#include "engine/StateMachine.h"

namespace engine {

void StateMachine::Update(float) {
  if (inHook_) return;
  inHook_ = true;
  int target = GetInteger(parameterName);
  if (const int* alias = Find(aliases_, target)) target = *alias;
  // A hook may add states, which moves the table: each runs from a copy.
  auto run = [](const std::function<void()>& hook) {
    if (!hook) return;
    auto copy = hook;
    copy();
  };
  if (Find(states_, target) && current_ != target) {
    if (current_) {
      if (const State* state = Find(states_, *current_)) run(state->onExit);
    }
    current_ = target;
    if (auto& observe = enterObserver()) observe(target);
    if (const State* state = Find(states_, target)) run(state->onEnter);
  } else if (current_) {
    if (const State* state = Find(states_, *current_)) run(state->onUpdate);
  }
  inHook_ = false;
}

}  // namespace engine
