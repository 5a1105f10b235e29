#pragma once
// Deletes what the store no longer needs on a schedule: sessions past their expiry, rate limit
// counters of windows long over and the ids of signed requests whose time has left the
// signature window. Without it these tables grow with every login, limited call and request. Each server process runs it; the deletes are idempotent, so several processes
// on one database only repeat each other's work.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "app/Clock.h"
#include "app/ServerConfig.h"
#include "storage/Storage.h"

namespace server {

class Housekeeping {
 public:
  struct Swept {
    std::int64_t sessions = 0;
    std::int64_t rate_windows = 0;
    std::int64_t request_ids = 0;
  };

  Housekeeping(const ServerConfig& config, Storage& storage, const Clock& clock);
  ~Housekeeping();

  // One sweep now, at the clock's time.
  Swept RunOnce();
  // Sweeps every `admin.housekeeping_interval_seconds` on a thread of its own until Stop; an
  // interval of 0 starts no thread.
  void Start();
  void Stop();

  // Counter windows that started before this are over for every limit of the settings (and for
  // any limit up to a day long).
  std::int64_t RateWindowCutoff(std::int64_t now) const;
  // Requests stamped before this are refused by the signature window whatever their id. One
  // window more than needed: another server on the store may run its clock a little behind.
  std::int64_t RequestIdCutoff(std::int64_t now) const;

  std::int64_t swept_sessions() const { return swept_sessions_.load(std::memory_order_relaxed); }
  std::int64_t swept_rate_windows() const { return swept_rate_windows_.load(std::memory_order_relaxed); }
  std::int64_t swept_request_ids() const { return swept_request_ids_.load(std::memory_order_relaxed); }

 private:
  const ServerConfig& config_;
  Storage& storage_;
  const Clock& clock_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
  std::atomic<std::int64_t> swept_sessions_{0};
  std::atomic<std::int64_t> swept_rate_windows_{0};
  std::atomic<std::int64_t> swept_request_ids_{0};
};

}  // namespace server
