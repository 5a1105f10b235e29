#pragma once
// Delivers signed reward callbacks to the game server from a thread of its own, as an ad
// network does: each is sent until the server answers 200, with the wait doubling after a
// failure, up to the configured number of attempts. Stop() ends the thread; what was not
// delivered by then is counted as failed.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace adnet {

class RewardCallbackSender {
 public:
  RewardCallbackSender(std::string url, int attempts, std::int64_t retryMillis, std::int64_t timeoutMillis);
  ~RewardCallbackSender();
  RewardCallbackSender(const RewardCallbackSender&) = delete;
  RewardCallbackSender& operator=(const RewardCallbackSender&) = delete;

  void Start();
  void Stop();
  // Queues one callback; `query` is already signed.
  void Send(std::string query);

  std::int64_t delivered() const { return delivered_.load(); }
  std::int64_t failed() const { return failed_.load(); }
  std::int64_t pending() const;
  // Waits until nothing is queued or being sent (delivered or given up), at most `timeout`;
  // false when the time ran out. A caller that must see the game server hold every granted
  // view before it goes on (a run that advances in lockstep with the game) waits here.
  bool WaitIdle(std::chrono::milliseconds timeout) const;

 private:
  void Run();
  bool Deliver(const std::string& query);

  std::string url_;
  int attempts_;
  std::int64_t retryMillis_;
  std::int64_t timeoutMillis_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  mutable std::condition_variable idle_;
  std::deque<std::string> queue_;
  bool stopping_ = false;
  bool sending_ = false;
  std::thread thread_;
  std::atomic<std::int64_t> delivered_{0}, failed_{0};
};

}  // namespace adnet
