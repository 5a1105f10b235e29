#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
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
};

}  // namespace server
