#pragma once
// A list of callbacks invoked together (a button's click, a slider's change).

#include <functional>
#include <vector>

namespace engine {

template <typename... Args>
class UiEvent {
 public:
  using Callback = std::function<void(Args...)>;
  void AddListener(Callback callback) { listeners_.push_back(std::move(callback)); }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t ListenerCount() const { return listeners_.size(); }
  void Invoke(Args... args) const {
    // A copy: a listener may add or remove listeners.
    auto listeners = listeners_;
    for (auto& l : listeners) l(args...);
  }

 private:
  std::vector<Callback> listeners_;
};

}  // namespace engine
