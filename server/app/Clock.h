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
  // Unix milliseconds, for services that time short spans (an advert view); clocks that
  // only know seconds answer whole seconds.
  virtual std::int64_t NowMillis() const { return Now() * 1000; }
};

class SystemClock final : public Clock {
 public:
  std::int64_t Now() const override {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  }
  std::int64_t NowMillis() const override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  }
};

class ManualClock final : public Clock {
 public:
  explicit ManualClock(std::int64_t now) : millis_(now * 1000) {}
  std::int64_t Now() const override { return FloorDiv(millis_.load(), 1000); }
  std::int64_t NowMillis() const override { return millis_.load(); }
  void Set(std::int64_t now) { millis_.store(now * 1000); }
  void Advance(std::int64_t seconds) { millis_.fetch_add(seconds * 1000); }
  void AdvanceMillis(std::int64_t millis) { millis_.fetch_add(millis); }

 private:
  static std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }
  std::atomic<std::int64_t> millis_;
};

}  // namespace server
