/*
 * Keeps timers in a queue ordered by due time and fires those the clock has reached. Schedule
 * shares each entry between the queue and the returned Disposable. Ending a timer only marks its
 * entry and lowers the active count; Advance throws the entry away once it comes to the top.
 */
#include "engine/TimerScheduler.h"

#include "engine/HookGuard.h"

#include <algorithm>

namespace engine {
namespace {
// Shortest period honoured; a zero or negative period would otherwise fire without end
// within one step.
constexpr double kMinimumPeriod = 1e-6;
}  // namespace

void TimerScheduler::Entry::End() {
  if (disposed) return;
  disposed = true;
  callback = nullptr;
  --*active;
}

Disposable TimerScheduler::Schedule(double due, double period, std::function<void(int64_t)> callback) {
  auto entry = std::make_shared<Entry>(due, period, nextSequence_++, std::move(callback), active_);
  queue_.push(entry);
  ++*active_;
  return Disposable(std::move(entry));
}

Disposable TimerScheduler::Interval(double period, std::function<void(int64_t)> onTick) {
  period = std::max(period, kMinimumPeriod);
  return Schedule(now_ + period, period, std::move(onTick));
}

Disposable TimerScheduler::Timer(double dueTime, std::function<void()> onFire) {
  return Schedule(now_ + std::max(dueTime, 0.0), 0, [fire = std::move(onFire)](int64_t) { fire(); });
}

Disposable TimerScheduler::Timer(double dueTime, double period, std::function<void(int64_t)> onTick) {
  return Schedule(now_ + std::max(dueTime, 0.0), std::max(period, kMinimumPeriod), std::move(onTick));
}

void TimerScheduler::Advance(double deltaSeconds) {
  now_ += std::max(deltaSeconds, 0.0);
  while (!queue_.empty() && queue_.top()->due <= now_) {
    EntryPtr entry = queue_.top();
    queue_.pop();
    if (entry->disposed) continue;
    const int64_t count = entry->count++;
    const bool periodic = entry->period > 0;
    if (periodic) {
      // Moved on from the old due time, not from now, so ticks are made up: with period 1, a first
      // step of 2.5 seconds fires twice and leaves 3 due. The entry must be off the queue while
      // its due time changes, or the heap order breaks.
      entry->due += entry->period;
      queue_.push(entry);
    } else {
      // Marked before the callback runs, so an End call from inside it returns early and the count
      // drops once.
      entry->disposed = true;
      --*active_;
    }
    // Keep the callback alive while it runs: it may dispose its own timer.
    auto callback = entry->callback;
    if (callback) Guarded("timer callback", [&] { callback(count); });
    if (!periodic) entry->callback = nullptr;
  }
}

void TimerScheduler::Clear() {
  while (!queue_.empty()) {
    queue_.top()->disposed = true;
    queue_.top()->callback = nullptr;
    queue_.pop();
  }
  *active_ = 0;
}

}  // namespace engine
