/*
 * Deletes outdated rows from the store, either once through RunOnce or repeatedly on a background
 * thread that runs between Start and Stop. A sweep reads the clock once, derives the cutoffs from
 * that time and adds what it deleted to atomic totals, which other threads can read without the
 * mutex. The mutex and condition variable serve the stop flag, so Stop can cut a wait short. The
 * destructor calls Stop, because the thread uses members of this object.
 */
#include "app/Housekeeping.h"

#include <algorithm>
#include <exception>

#include "app/ServerLog.h"

namespace server {

namespace {
constexpr std::int64_t kDaySeconds = 24 * 3600;
}

Housekeeping::Housekeeping(const ServerConfig& config, Storage& storage, const Clock& clock)
    : config_(config), storage_(storage), clock_(clock) {}

Housekeeping::~Housekeeping() { Stop(); }

std::int64_t Housekeeping::RateWindowCutoff(std::int64_t now) const {
  // A counter is needed while its window lasts; windows are at most a day long unless the
  // settings name a longer one.
  std::int64_t longest = kDaySeconds;
  for (const RateLimit* limit : {&config_.login_limit, &config_.reward_limit, &config_.withdraw_limit}) {
    longest = std::max(longest, limit->window_seconds);
  }
  return now - longest;
}

std::int64_t Housekeeping::RequestIdCutoff(std::int64_t now) const {
  // With a window of 300 seconds and now at 10000 the cutoff is 9400. A negative window counts as
  // 0.
  return now - 2 * std::max<std::int64_t>(config_.signing.window_seconds, 0);
}

Housekeeping::Swept Housekeeping::RunOnce() {
  const std::int64_t now = clock_.Now();
  Swept swept;
  swept.sessions = storage_.DeleteExpiredSessions(now);
  swept.rate_windows = storage_.DeleteRateLimitsBefore(RateWindowCutoff(now));
  swept.request_ids = storage_.DeleteRequestIdsBefore(RequestIdCutoff(now));
  swept_sessions_.fetch_add(swept.sessions, std::memory_order_relaxed);
  swept_rate_windows_.fetch_add(swept.rate_windows, std::memory_order_relaxed);
  swept_request_ids_.fetch_add(swept.request_ids, std::memory_order_relaxed);
  return swept;
}

void Housekeeping::Start() {
  if (thread_.joinable() || config_.admin.housekeeping_interval_seconds <= 0) return;
  stopping_ = false;
  thread_ = std::thread([this] {
    const auto interval = std::chrono::seconds(config_.admin.housekeeping_interval_seconds);
    std::unique_lock lock(mutex_);
    while (!stopping_) {
      // The lock is released for the sweep, so Stop can set the flag without waiting for the
      // store.
      lock.unlock();
      try {
        Swept swept = RunOnce();
        if (swept.sessions > 0 || swept.rate_windows > 0 || swept.request_ids > 0) {
          ServerLog::Info("housekeeping deleted {} expired sessions, {} rate limit windows and {} request ids",
                          swept.sessions, swept.rate_windows, swept.request_ids);
        }
      } catch (const std::exception& e) {
        ServerLog::Warning("housekeeping failed: {}", e.what());  // tried again at the next sweep
      }
      lock.lock();
      wake_.wait_for(lock, interval, [this] { return stopping_; });
    }
  });
}

void Housekeeping::Stop() {
  {
    // Setting the flag under the mutex keeps the wake-up from falling between the thread's check
    // and its wait.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

}  // namespace server
