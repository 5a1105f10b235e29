#pragma once
// The time-outs of the connections of one network thread, kept as plain deadlines and checked
// by one periodic timer. A timer of its own per connection would be re-armed on every read and
// write (a timerfd update and often an extra wake-up of the thread each time); a deadline is a
// store to memory. A connection past its deadline is cut off at the next check, so a time-out
// fires up to one check period late.

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>

namespace server {

class HttpSession;

class DeadlineSweep {
 public:
  // Checks every `period` on `context` (one thread), once Start is called; `tick` (may be empty)
  // runs on that thread after every check.
  DeadlineSweep(boost::asio::io_context& context, std::chrono::milliseconds period,
                std::function<void()> tick = {});

  // The check period for these time-outs: a quarter of the shortest, between 50 ms and 1 s.
  static std::chrono::milliseconds PeriodFor(std::chrono::milliseconds shortest);

  void Start();
  // Drops the timer; call once the context's thread no longer runs. Sessions may still leave.
  void Stop();

  // A session joins on its own thread and leaves in its destructor, which may run elsewhere.
  void Add(HttpSession* raw, std::weak_ptr<HttpSession> session);
  void Remove(HttpSession* raw);

 private:
  void Arm();
  void Check();

  std::unique_ptr<boost::asio::steady_timer> timer_;
  std::chrono::milliseconds period_;
  std::function<void()> tick_;
  std::mutex mutex_;
  std::unordered_map<HttpSession*, std::weak_ptr<HttpSession>> sessions_;
};

}  // namespace server
