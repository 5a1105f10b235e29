#include "engine/StateMachine.h"

namespace engine {

void StateMachine::Update(float) {
  if (inHook_) return;
  inHook_ = true;
  int target = GetInteger(parameterName);
  if (auto alias = aliases_.find(target); alias != aliases_.end()) target = alias->second;
  if (states_.count(target) && current_ != target) {
    if (current_) {
      if (auto it = states_.find(*current_); it != states_.end() && it->second.onExit) it->second.onExit();
    }
    current_ = target;
    if (auto& observe = enterObserver()) observe(target);
    if (auto& enter = states_[target].onEnter) enter();
  } else if (current_) {
    if (auto it = states_.find(*current_); it != states_.end() && it->second.onUpdate) it->second.onUpdate();
  }
  inHook_ = false;
}

}  // namespace engine
