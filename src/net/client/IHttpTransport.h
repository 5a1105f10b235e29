#pragma once
// What the server transport hands its requests to: the engine's HTTP client in the game, a
// recording or silent transport in tests and benchmarks. One callback per request, on the
// main thread.

#include "engine/HttpClient.h"

class IHttpTransport {
 public:
  virtual ~IHttpTransport() = default;
  virtual void Send(engine::HttpRequest request, engine::HttpClient::Callback callback) = 0;
};
