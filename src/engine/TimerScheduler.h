#pragma once
// Interval and one-shot timers on the main thread, driven by the game clock: Advance() is
// called once per fixed step and fires every timer that has come due, in due order (ties in
// creation order). Callbacks may start or dispose timers, including their own.

#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <vector>

#include "engine/Disposable.h"

namespace engine {

class TimerScheduler {
 public:
  TimerScheduler() = default;
  TimerScheduler(const TimerScheduler&) = delete;
  TimerScheduler& operator=(const TimerScheduler&) = delete;
  // Its timers end with it: their disposables read as disposed.
  ~TimerScheduler() { Clear(); }

  // Fires every `period` seconds, the first time one period from now; the argument counts
  // the ticks from 0.
  Disposable Interval(double period, std::function<void(int64_t)> onTick);
  // Fires once after `dueTime` seconds (0: on the next Advance).
  Disposable Timer(double dueTime, std::function<void()> onFire);
  // Fires after `dueTime`, then every `period`.
  Disposable Timer(double dueTime, double period, std::function<void(int64_t)> onTick);

  void Advance(double deltaSeconds);
  double Now() const { return now_; }
  size_t ActiveCount() const { return *active_; }
  // Ends every timer (a fresh game in tests).
  void Clear();

 private:
  // A timer is its own subscription: its disposables share it with the queue.
  struct Entry final : Disposable::Subscription {
    Entry(double dueAt, double every, uint64_t order, std::function<void(int64_t)> onTick,
          std::shared_ptr<size_t> activeCount)
        : due(dueAt), period(every), sequence(order), callback(std::move(onTick)), active(std::move(activeCount)) {}
    void End() override;
    bool Ended() const override { return disposed; }

    double due;
    double period;  // <= 0: one-shot
    uint64_t sequence;
    int64_t count = 0;
    bool disposed = false;  // fired once, disposed or cleared
    std::function<void(int64_t)> callback;
    std::shared_ptr<size_t> active;  // the scheduler's count, which the entry may outlive
  };
  using EntryPtr = std::shared_ptr<Entry>;
  struct Later {
    bool operator()(const EntryPtr& a, const EntryPtr& b) const {
      return a->due != b->due ? a->due > b->due : a->sequence > b->sequence;
    }
  };
  Disposable Schedule(double due, double period, std::function<void(int64_t)> callback);

  std::priority_queue<EntryPtr, std::vector<EntryPtr>, Later> queue_;
  double now_ = 0;
  uint64_t nextSequence_ = 0;
  // Shared with the disposables, which may outlive the scheduler.
  std::shared_ptr<size_t> active_ = std::make_shared<size_t>(0);
};

}  // namespace engine
