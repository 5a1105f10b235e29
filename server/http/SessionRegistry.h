#pragma once
// The live sessions of a server, so that stopping can ask each to end and wait until all did.

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace server {

class HttpSession;

class SessionRegistry {
 public:
  void Add(HttpSession* raw, std::weak_ptr<HttpSession> session);
  void Remove(HttpSession* raw);
  std::vector<std::shared_ptr<HttpSession>> Live();
  std::size_t Count();
  // True when no session is left before the deadline.
  bool WaitEmpty(std::chrono::steady_clock::time_point deadline);

 private:
  std::mutex mutex_;
  std::condition_variable emptied_;
  std::map<HttpSession*, std::weak_ptr<HttpSession>> sessions_;
};

}  // namespace server
