// The engine's HTTP client in the browser: the same interface as the desktop's libcurl client,
// on fetch(). Every request still ends in exactly one callback on the main thread: the
// answer (any status), a transport failure, its time-out, or cancellation when the client
// goes away. The page's loop hands answers over between frames (WebOps::Poll), where the
// desktop's loop drains them at the start of one, so the callback runs then, not queued
// for another frame. fetch has no separate connect time-out; the total one bounds the request.

#include <emscripten.h>

#include <nlohmann/json.hpp>

#include "engine/HttpClient.h"
#include "web/WebOps.h"

EM_JS(void, snack_fetch, (int id, const char* method, const char* url, const char* headersJson,
                          const unsigned char* body, int bodyLength, int timeoutMs), {
  const done = (result) => { result.id = id; (Module.snackDone = Module.snackDone || []).push(result); };
  const init = { method: UTF8ToString(method), headers: JSON.parse(UTF8ToString(headersJson)), redirect: "follow" };
  if (bodyLength > 0) init.body = HEAPU8.slice(body, body + bodyLength);
  const controller = new AbortController();
  init.signal = controller.signal;
  let timedOut = false;
  const timer = setTimeout(() => { timedOut = true; controller.abort(); }, timeoutMs);
  fetch(UTF8ToString(url), init)
    .then((response) => response.arrayBuffer().then((buffer) => {
      clearTimeout(timer);
      done({ status: response.status, bytes: new Uint8Array(buffer) });
    }))
    .catch((error) => {
      clearTimeout(timer);
      done({ status: 0, timedOut: timedOut, error: timedOut ? "timed out" : String((error && error.message) || error) });
    });
});

namespace engine {

// A request on its way: the operation it waits for and whom to tell.
struct HttpClient::Job {
  int op = 0;
  Callback callback;
};

HttpClient::HttpClient(MainThreadQueue& deliverTo) : deliverTo_(deliverTo) {}

HttpClient::~HttpClient() {
  // Cancelled answers go through the queue: the owner is being torn down right now.
  for (auto& job : incoming_) {
    web::WebOps::Forget(job->op);
    HttpResponse cancelled;
    cancelled.error = "cancelled";
    ++failed_;
    --inFlight_;
    deliverTo_.Post([callback = std::move(job->callback), cancelled] {
      if (callback) callback(cancelled);
    });
  }
  incoming_.clear();
}

void HttpClient::Send(HttpRequest request, Callback callback) {
  ++sent_;
  ++inFlight_;
  auto job = std::make_unique<Job>();
  job->callback = std::move(callback);
  Job* raw = job.get();
  raw->op = web::WebOps::Begin([this, raw](web::OpResult result) {
    for (auto it = incoming_.begin(); it != incoming_.end(); ++it) {
      if (it->get() != raw) continue;
      std::unique_ptr<Job> finished = std::move(*it);
      incoming_.erase(it);
      HttpResponse response;
      response.transportOk = result.status > 0;
      response.status = result.status;
      response.body = std::move(result.bytes);
      response.error = std::move(result.error);
      response.timedOut = result.timedOut;
      Deliver(std::move(finished), std::move(response));
      return;
    }
  });
  incoming_.push_back(std::move(job));

  nlohmann::json headers = nlohmann::json::object();
  for (const auto& [name, value] : request.headers) headers[name] = value;
  const std::string headersText = headers.dump();
  const double seconds = request.totalTimeoutSeconds > 0 ? request.totalTimeoutSeconds : 15;
  snack_fetch(raw->op, request.method.c_str(), request.url.c_str(), headersText.c_str(),
              reinterpret_cast<const unsigned char*>(request.body.data()), static_cast<int>(request.body.size()),
              static_cast<int>(seconds * 1000));
}

void HttpClient::Deliver(std::unique_ptr<Job> job, HttpResponse response) {
  if (!response.transportOk) ++failed_;
  --inFlight_;
  if (job->callback) job->callback(response);
}

}  // namespace engine
