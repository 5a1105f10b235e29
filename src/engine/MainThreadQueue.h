#pragma once
// Work handed to the main thread from any other thread (HTTP answers, advert callbacks).
// Post() is thread-safe; the frame loop calls Drain() on the main thread.

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>

#include "engine/HookGuard.h"

namespace engine {

class MainThreadQueue {
 public:
  void Post(std::function<void()> action) {
    std::lock_guard lock(mutex_);
    actions_.push_back(std::move(action));
    pending_.store(actions_.size(), std::memory_order_release);
  }
  // Runs at most `limit` queued actions in posting order and returns how many ran. Actions
  // posted while draining wait for the next call.
  size_t Drain(size_t limit = SIZE_MAX) {
    if (limit == 0) return 0;  // most frames: nothing queued, and no batch to allocate
    std::deque<std::function<void()>> batch;
    {
      std::lock_guard lock(mutex_);
      if (limit >= actions_.size()) {
        batch.swap(actions_);
      } else {
        for (size_t i = 0; i < limit; ++i) {
          batch.push_back(std::move(actions_.front()));
          actions_.pop_front();
        }
      }
      pending_.store(actions_.size(), std::memory_order_release);
    }
    for (auto& action : batch) Guarded("main-thread callback", action);
    return batch.size();
  }
  // Asked every step, from the main thread: the count kept with the queue, without the lock.
  size_t Pending() const { return pending_.load(std::memory_order_acquire); }

 private:
  mutable std::mutex mutex_;
  std::atomic<size_t> pending_{0};
  std::deque<std::function<void()>> actions_;
};

}  // namespace engine
