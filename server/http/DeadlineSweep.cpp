/*
 * Runs one repeating timer that cuts off sessions whose deadline has passed. Start arms it, and
 * each firing checks the sessions, runs the tick and arms it again, while a mutex guards the
 * session map against joins and leaves from other threads.
 */
#include "http/DeadlineSweep.h"

#include <algorithm>
#include <vector>

#include "http/HttpSession.h"

namespace server {

DeadlineSweep::DeadlineSweep(boost::asio::io_context& context, std::chrono::milliseconds period,
                             std::function<void()> tick)
    : timer_(std::make_unique<boost::asio::steady_timer>(context)), period_(period), tick_(std::move(tick)) {}

// Shortest 2 s gives 500 ms; 10 s would give 2500 ms and is held to 1000 ms.
std::chrono::milliseconds DeadlineSweep::PeriodFor(std::chrono::milliseconds shortest) {
  return std::clamp(shortest / 4, std::chrono::milliseconds(50), std::chrono::milliseconds(1000));
}

void DeadlineSweep::Start() { Arm(); }

void DeadlineSweep::Stop() { timer_.reset(); }

void DeadlineSweep::Add(HttpSession* raw, std::weak_ptr<HttpSession> session) {
  std::lock_guard lock(mutex_);
  // The raw pointer is only a key and is never dereferenced, so a session can still remove itself
  // from its destructor, when its weak pointer has already expired.
  sessions_.emplace(raw, std::move(session));
}

void DeadlineSweep::Remove(HttpSession* raw) {
  std::lock_guard lock(mutex_);
  sessions_.erase(raw);
}

void DeadlineSweep::Arm() {
  timer_->expires_after(period_);
  timer_->async_wait([this](boost::system::error_code ec) {
    if (ec || !timer_) return;
    Check();
    if (tick_) tick_();
    // Armed last, so the next period counts from the end of this pass and passes never overlap.
    Arm();
  });
}

void DeadlineSweep::Check() {
  const auto now = std::chrono::steady_clock::now();
  std::vector<std::shared_ptr<HttpSession>> late;
  {
    std::lock_guard lock(mutex_);
    for (auto& [raw, weak] : sessions_) {
      auto session = weak.lock();  // null for one whose destructor waits for this lock
      if (session && session->deadline() <= now) late.push_back(std::move(session));
    }
  }
  // Outside the lock: cutting a session off may end it, and its destructor leaves the sweep.
  for (auto& session : late) session->Expire();
}

}  // namespace server
