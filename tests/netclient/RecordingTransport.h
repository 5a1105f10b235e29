#pragma once
// A transport that keeps every request and answers only when the test says so, on the
// main thread like the engine's client.

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "net/client/IHttpTransport.h"

namespace clienttest {

class RecordingTransport final : public IHttpTransport {
 public:
  struct Sent {
    engine::HttpRequest request;
    engine::HttpClient::Callback callback;
    bool answered = false;
  };

  void Send(engine::HttpRequest request, engine::HttpClient::Callback callback) override {
    sent.push_back({std::move(request), std::move(callback)});
  }

  // Answers request `index` with status 200 and `body` (already enciphered), or fails it.
  void Answer(size_t index, const std::string& body, long status = 200) {
    Sent& s = sent.at(index);
    s.answered = true;
    engine::HttpResponse response;
    response.transportOk = true;
    response.status = status;
    response.body = body;
    s.callback(response);
  }
  void Fail(size_t index) {
    Sent& s = sent.at(index);
    s.answered = true;
    engine::HttpResponse response;
    response.error = "connection refused";
    s.callback(response);
  }
  size_t Unanswered() const {
    size_t n = 0;
    for (const auto& s : sent) n += !s.answered;
    return n;
  }

  std::deque<Sent> sent;
};

}  // namespace clienttest
