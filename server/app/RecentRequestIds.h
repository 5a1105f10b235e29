#pragma once
// The request ids each session used within the signature window, so that a signed request
// captured and sent again inside the window is refused. Held by this process: a money
// request's key is checked against the store as well (its first answer is kept there), so a
// replay reaching another process can only repeat an answer, never an effect.

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>

namespace server {

class RecentRequestIds {
 public:
  // Remembers the id of a request stamped `timestamp`; false when the session used it already.
  // Ids stamped more than `window` seconds before `now` are forgotten: the window refuses them.
  bool Remember(std::string_view tokenHash, std::string_view requestId, std::int64_t timestamp, std::int64_t now,
                std::int64_t window);

 private:
  struct Entry {
    std::int64_t timestamp;
    std::string key;
  };
  std::mutex mutex_;
  std::unordered_set<std::string> seen_;
  std::deque<Entry> order_;  // by arrival; entries are dropped once old enough
};

}  // namespace server
