#pragma once
// The transport of the game: the engine's HTTP client delivering to the engine's main
// thread queue.

#include <memory>

#include "net/client/IHttpTransport.h"

class EngineHttpTransport final : public IHttpTransport {
 public:
  explicit EngineHttpTransport(engine::MainThreadQueue& deliverTo)
      : mClient(std::make_unique<engine::HttpClient>(deliverTo)) {}
  void Send(engine::HttpRequest request, engine::HttpClient::Callback callback) override {
    mClient->Send(std::move(request), std::move(callback));
  }
  engine::HttpClient& client() { return *mClient; }
  const engine::HttpClient& client() const { return *mClient; }

 private:
  std::unique_ptr<engine::HttpClient> mClient;
};
