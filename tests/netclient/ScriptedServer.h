/*
 * Answers HTTP requests on the loopback interface with whatever a test-supplied function returns.
 * For each request the handler copies the message into a plain record, then stores it and picks up
 * the current script under one mutex, and runs the script after releasing it. The test thread
 * reads the records as copies and may swap the script while the server runs, under that same
 * mutex. The server starts in the constructor and is stopped in the destructor, before the members
 * it uses go away.
 */
#pragma once
// A loopback HTTP server whose answers a test scripts, recording every request it gets
// (method, target, headers in arrival order, body). Runs on its own threads.

#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "http/HttpServer.h"

namespace clienttest {

struct SeenRequest {
  std::string method;
  std::string target;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  // Compares names exactly, letter case included, and returns the first match; an absent header
  // and an empty one both give an empty string.
  std::string Header(const std::string& name) const {
    for (const auto& [key, value] : headers)
      if (key == name) return value;
    return {};
  }
};

class ScriptedServer final : public server::HttpHandler {
 public:
  struct Answer {
    unsigned status = 200;
    std::string body;
  };
  using Script = std::function<Answer(const SeenRequest&)>;

  explicit ScriptedServer(Script script) : script_(std::move(script)), http_(Options(), *this) { http_.Start(); }
  ~ScriptedServer() override { http_.Stop(); }

  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(http_.port()) + "/api/"; }

  std::vector<SeenRequest> Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  std::size_t Count() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
  }
  void SetScript(Script script) {
    std::lock_guard lock(mutex_);
    script_ = std::move(script);
  }

  server::HttpResponse Handle(const server::HttpRequest& request) override {
    SeenRequest seen;
    seen.method = std::string(request.method_string());
    seen.target = std::string(request.target());
    for (const auto& field : request) seen.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
    seen.body = request.body();
    Script script;
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(seen);
      script = script_;
    }
    // Runs outside the lock, so a script may call Requests, Count or SetScript itself without
    // deadlocking on the non-recursive mutex.
    Answer answer = script(seen);
    server::HttpResponse response{static_cast<boost::beast::http::status>(answer.status), request.version()};
    response.body() = std::move(answer.body);
    response.prepare_payload();
    return response;
  }
  server::HttpResponse RejectTooLarge(const server::HttpRequest& request) override { return Handle(request); }

 private:
  static server::HttpServerOptions Options() {
    server::HttpServerOptions options;
    options.host = "127.0.0.1";
    options.threads = 1;
    options.drain_timeout = std::chrono::seconds(2);
    return options;
  }

  mutable std::mutex mutex_;
  Script script_;
  std::vector<SeenRequest> requests_;
  // Declared last, so the mutex, script and list exist before the server gets its reference to
  // this handler.
  server::HttpServer http_;
};

}  // namespace clienttest
