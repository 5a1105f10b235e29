#pragma once
// Asynchronous HTTP GET/POST on libcurl's multi interface, run by one worker thread.
// Every request ends in exactly one callback, delivered on the main thread through the
// engine's main-thread queue: an answer (any status), a transport failure, a time-out, or
// cancellation when the client shuts down. Connect and total time-outs are always set.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/MainThreadQueue.h"

namespace engine {

struct HttpRequest {
  std::string method = "GET";  // GET or POST
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;  // sent in this order
  std::string body;
  double connectTimeoutSeconds = 5;
  double totalTimeoutSeconds = 15;
};

struct HttpResponse {
  bool transportOk = false;  // an HTTP answer arrived (whatever its status)
  long status = 0;
  std::string body;
  std::string error;  // why the transport failed
  bool timedOut = false;
};

class HttpClient {
 public:
  using Callback = std::function<void(const HttpResponse&)>;

  explicit HttpClient(MainThreadQueue& deliverTo);
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;
  // Ends the worker; requests still running are answered as cancelled.
  ~HttpClient();

  void Send(HttpRequest request, Callback callback);
  // Requests accepted whose answer is not in the main-thread queue yet.
  size_t InFlight() const { return inFlight_.load(); }
  int64_t Sent() const { return sent_.load(); }
  int64_t Failed() const { return failed_.load(); }

 private:
  struct Job;
  void Run();
  void Deliver(std::unique_ptr<Job> job, HttpResponse response);

  MainThreadQueue& deliverTo_;
  std::mutex mutex_;
  std::deque<std::unique_ptr<Job>> incoming_;
  bool stopping_ = false;
  void* multi_ = nullptr;  // CURLM*
  std::atomic<size_t> inFlight_{0};
  std::atomic<int64_t> sent_{0};
  std::atomic<int64_t> failed_{0};
  std::thread worker_;
};

}  // namespace engine
