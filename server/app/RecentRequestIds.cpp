#include "app/RecentRequestIds.h"

namespace server {

bool RecentRequestIds::Remember(std::string_view tokenHash, std::string_view requestId, std::int64_t timestamp,
                                std::int64_t now, std::int64_t window) {
  std::string key;
  key.reserve(tokenHash.size() + requestId.size() + 1);
  key.append(tokenHash).append("\n").append(requestId);
  std::lock_guard lock(mutex_);
  // Arrival order is nearly time order; an entry is kept until its time left the window on
  // both sides, so nothing the window still accepts is forgotten early.
  while (!order_.empty() && order_.front().timestamp + 2 * window < now) {
    seen_.erase(order_.front().key);
    order_.pop_front();
  }
  if (!seen_.insert(key).second) return false;
  order_.push_back({timestamp, std::move(key)});
  return true;
}

}  // namespace server
