#pragma once
// The server's source of Unix time; tests drive a manual one across days and reset hours.

#include <atomic>
#include <chrono>
#include <cstdint>

namespace server {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::int64_t Now() const = 0;  // Unix seconds
};

class SystemClock final : public Clock {
 public:
  std::int64_t Now() const override {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  }
};

class ManualClock final : public Clock {
 public:
  explicit ManualClock(std::int64_t now) : now_(now) {}
  std::int64_t Now() const override { return now_.load(); }
  void Set(std::int64_t now) { now_.store(now); }
  void Advance(std::int64_t seconds) { now_.fetch_add(seconds); }

 private:
  std::atomic<std::int64_t> now_;
};

}  // namespace server
