#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace server {

struct HttpServerOptions {
  std::string host;        // an address of this machine
  std::uint16_t port = 0;  // 0: any free port
  int threads = 0;         // 0: one per core
  std::size_t body_limit_bytes = 64 * 1024;
  std::size_t header_limit_bytes = 8 * 1024;
  // Waiting for the next request on a kept-alive connection, and for its headers.
  std::chrono::seconds idle_timeout{30};
  // Reading a request's body and writing its answer: bounds a slow client.
  std::chrono::seconds request_timeout{10};
  // How long Stop waits for requests in flight.
  std::chrono::seconds drain_timeout{10};
  // Live connections at most; one more is answered 503 and closed. 0: the descriptor limit of
  // the process less a reserve for the store, logs and the answer itself.
  std::size_t max_connections = 0;
  // After a failed accept (descriptors or memory ran out) the acceptor waits this long, doubling
  // up to the maximum, instead of retrying at once.
  std::chrono::milliseconds accept_backoff_min{10};
  std::chrono::milliseconds accept_backoff_max{1000};
  // Where the front reports trouble of its own (a failed accept, a cap lowered); may be empty.
  using Warn = std::function<void(const std::string&)>;
  Warn warn{};
  // Run on each network thread: once as it starts, after every check of its deadlines (at most
  // a second apart) and once as it ends. Any may be empty.
  using ThreadHook = std::function<void()>;
  ThreadHook thread_started{};
  ThreadHook thread_tick{};
  ThreadHook thread_ending{};
};

}  // namespace server
