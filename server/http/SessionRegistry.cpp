/*
 * Tracks sessions by address under one mutex, without owning them: a session adds itself on
 * starting and removes itself in its destructor.
 */
#include "http/SessionRegistry.h"

namespace server {

void SessionRegistry::Add(HttpSession* raw, std::weak_ptr<HttpSession> session) {
  std::lock_guard lock(mutex_);
  sessions_[raw] = std::move(session);
}

void SessionRegistry::Remove(HttpSession* raw) {
  std::lock_guard lock(mutex_);
  sessions_.erase(raw);
  if (sessions_.empty()) emptied_.notify_all();
}

std::vector<std::shared_ptr<HttpSession>> SessionRegistry::Live() {
  std::lock_guard lock(mutex_);
  std::vector<std::shared_ptr<HttpSession>> live;
  for (auto& [raw, weak] : sessions_) {
    // A session already being destroyed may still be listed; its lock() yields null and it is
    // skipped, though Count includes it.
    if (auto session = weak.lock()) live.push_back(std::move(session));
  }
  return live;
}

std::size_t SessionRegistry::Count() {
  std::lock_guard lock(mutex_);
  return sessions_.size();
}

bool SessionRegistry::WaitEmpty(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock lock(mutex_);
  return emptied_.wait_until(lock, deadline, [&] { return sessions_.empty(); });
}

}  // namespace server
