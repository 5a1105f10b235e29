#include "framework/Singleton.h"

namespace Common {

std::vector<std::function<void()>>& SingletonRegistry::Resets() {
  static std::vector<std::function<void()>> resets;
  return resets;
}

void SingletonRegistry::Register(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void SingletonRegistry::ResetAll() {
  // Newest first: a manager created later may use one created earlier while it shuts down.
  auto& resets = Resets();
  while (!resets.empty()) {
    auto reset = std::move(resets.back());
    resets.pop_back();
    reset();
  }
}

}  // namespace Common
