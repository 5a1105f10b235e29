#pragma once
// A multicast callback slot of an advert wrapper: subscribing (+=) appends, assigning (=)
// replaces whatever was there, Clear() empties it. The network raises slots on its own
// thread while the game assigns them on the main thread, so every operation takes a lock;
// Invoke calls a copy of the list outside the lock (a callback may reassign its own slot).

#include <functional>
#include <mutex>
#include <vector>

template <typename... Args>
class AdCallback {
 public:
  using Fn = std::function<void(Args...)>;

  AdCallback() = default;
  AdCallback(const AdCallback& other) : fns_(other.Snapshot()) {}
  AdCallback& operator=(const AdCallback& other) {
    if (this != &other) {
      auto copy = other.Snapshot();
      std::lock_guard lock(mutex_);
      fns_ = std::move(copy);
    }
    return *this;
  }

  AdCallback& operator=(Fn fn) {
    std::lock_guard lock(mutex_);
    fns_.clear();
    if (fn) fns_.push_back(std::move(fn));
    return *this;
  }
  AdCallback& operator+=(Fn fn) {
    std::lock_guard lock(mutex_);
    if (fn) fns_.push_back(std::move(fn));
    return *this;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    fns_.clear();
  }
  size_t size() const {
    std::lock_guard lock(mutex_);
    return fns_.size();
  }
  void Invoke(Args... args) const {
    for (const auto& fn : Snapshot()) fn(args...);
  }

 private:
  std::vector<Fn> Snapshot() const {
    std::lock_guard lock(mutex_);
    return fns_;
  }

  mutable std::mutex mutex_;
  std::vector<Fn> fns_;
};
