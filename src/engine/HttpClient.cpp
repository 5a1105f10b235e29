/*
 * Runs HTTP transfers on one worker thread and posts their answers to the main-thread queue. Send
 * places a Job in incoming_ under the mutex and wakes the worker; Run takes it, gives it a curl
 * handle and keeps it in its own map until curl reports it done. Refusal, failure and shutdown end
 * in Deliver just as an answer does, and Deliver settles the counters. The mutex guards incoming_
 * and stopping_; the counters are atomic.
 */
#include "engine/HttpClient.h"

#include <curl/curl.h>

#include <map>

namespace engine {

// curl keeps raw pointers to received, error, headers and the request body, so a Job must stay at
// one heap address until its transfer has left the multi handle.
struct HttpClient::Job {
  HttpRequest request;
  Callback callback;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string received;
  char error[CURL_ERROR_SIZE] = {};

  ~Job() {
    if (headers) curl_slist_free_all(headers);
    if (easy) curl_easy_cleanup(easy);
  }
};

namespace {

// Returning a count other than the one given would make curl abort the transfer.
size_t Collect(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

struct CurlGlobal {
  CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

}  // namespace

HttpClient::HttpClient(MainThreadQueue& deliverTo) : deliverTo_(deliverTo) {
  static CurlGlobal global;
  multi_ = curl_multi_init();
  // Started last, since Run reads multi_ at once.
  worker_ = std::thread([this] { Run(); });
}

HttpClient::~HttpClient() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  // The flag is set first, so the woken worker sees it; the join must precede the cleanup, as Run
  // uses the multi handle until it returns.
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
  worker_.join();
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void HttpClient::Send(HttpRequest request, Callback callback) {
  auto job = std::make_unique<Job>();
  job->request = std::move(request);
  job->callback = std::move(callback);
  // Counted before the worker can see the job: a quick Deliver would otherwise take the unsigned
  // count below zero.
  ++inFlight_;
  ++sent_;
  {
    std::lock_guard lock(mutex_);
    if (!stopping_) {
      incoming_.push_back(std::move(job));
      job = nullptr;
    }
  }
  if (job) {
    HttpResponse cancelled;
    cancelled.error = "client is shutting down";
    Deliver(std::move(job), cancelled);
    return;
  }
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void HttpClient::Deliver(std::unique_ptr<Job> job, HttpResponse response) {
  if (!response.transportOk) ++failed_;
  Callback callback = std::move(job->callback);
  job.reset();
  if (callback) {
    deliverTo_.Post([callback = std::move(callback), response = std::move(response)] { callback(response); });
  }
  // Only now: whoever sees no request in flight finds every answer in the queue.
  --inFlight_;
}

void HttpClient::Run() {
  auto* multi = static_cast<CURLM*>(multi_);
  std::map<CURL*, std::unique_ptr<Job>> running;
  for (;;) {
    std::deque<std::unique_ptr<Job>> fresh;
    bool stopping;
    {
      // Both are read under one lock: Send queues nothing once stopping_ is set, so the pass that
      // sees it also holds the last jobs.
      std::lock_guard lock(mutex_);
      fresh.swap(incoming_);
      stopping = stopping_;
    }
    for (auto& job : fresh) {
      CURL* easy = curl_easy_init();
      if (!easy) {
        HttpResponse failed;
        failed.error = "could not create a transfer";
        Deliver(std::move(job), failed);
        continue;
      }
      job->easy = easy;
      const auto& r = job->request;
      curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
      curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
      curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(r.connectTimeoutSeconds * 1000));
      curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(r.totalTimeoutSeconds * 1000));
      curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Collect);
      curl_easy_setopt(easy, CURLOPT_WRITEDATA, &job->received);
      curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, job->error);
      // Only plain HTTP(S); no redirects to other schemes or hosts.
      curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
      curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
      for (auto& [name, value] : r.headers) job->headers = curl_slist_append(job->headers, (name + ": " + value).c_str());
      // An empty Expect keeps POSTs of a few KiB from waiting for "100 Continue".
      job->headers = curl_slist_append(job->headers, "Expect:");
      curl_easy_setopt(easy, CURLOPT_HTTPHEADER, job->headers);
      if (r.method == "POST") {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        // curl does not copy the body here; the explicit size lets it contain zero bytes.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body.data());
      }
      curl_multi_add_handle(multi, easy);
      running.emplace(easy, std::move(job));
    }

    if (stopping) {
      // Jobs taken in this very pass are in the map already, so they are cancelled too.
      for (auto& [easy, job] : running) {
        curl_multi_remove_handle(multi, easy);
        HttpResponse cancelled;
        cancelled.error = "client is shutting down";
        Deliver(std::move(job), cancelled);
      }
      return;
    }

    int active = 0;
    curl_multi_perform(multi, &active);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
      if (msg->msg != CURLMSG_DONE) continue;
      CURL* easy = msg->easy_handle;
      auto it = running.find(easy);
      if (it == running.end()) continue;
      auto job = std::move(it->second);
      running.erase(it);
      curl_multi_remove_handle(multi, easy);
      HttpResponse response;
      if (msg->data.result == CURLE_OK) {
        response.transportOk = true;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.status);
        response.body = std::move(job->received);
      } else {
        response.timedOut = msg->data.result == CURLE_OPERATION_TIMEDOUT;
        response.error = job->error[0] ? job->error : curl_easy_strerror(msg->data.result);
      }
      Deliver(std::move(job), std::move(response));
    }
    // Sleeps until a socket is ready, a wakeup comes or at most a second passes. curl remembers a
    // wakeup sent before the poll, so a job queued since the swap does not wait.
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
}

}  // namespace engine
