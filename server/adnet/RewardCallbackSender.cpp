/*
 * Hands callbacks from any calling thread to one worker thread through a queue guarded by mutex_.
 * Send appends and wakes Run, which takes one query at a time and retries it through Deliver until
 * it succeeds or the attempts run out. Queries sent before Start stay queued until the worker
 * runs.
 */
#include "adnet/RewardCallbackSender.h"

#include <chrono>

#include <curl/curl.h>

namespace adnet {

namespace {
// libcurl treats a return value other than the full byte count as a write error, so the ignored
// body must be reported as consumed.
size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }
}  // namespace

RewardCallbackSender::RewardCallbackSender(std::string url, int attempts, std::int64_t retryMillis,
                                           std::int64_t timeoutMillis)
    : url_(std::move(url)), attempts_(attempts < 1 ? 1 : attempts), retryMillis_(retryMillis),
      timeoutMillis_(timeoutMillis) {}

RewardCallbackSender::~RewardCallbackSender() { Stop(); }

void RewardCallbackSender::Start() {
  std::lock_guard lock(mutex_);
  if (thread_.joinable()) return;
  stopping_ = false;
  thread_ = std::thread([this] { Run(); });
}

// The join happens without the lock because Run needs the mutex to see stopping_ and leave. Only
// after it is the queue left to this thread, which counts the remainder as failed.
void RewardCallbackSender::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
  {
    std::lock_guard lock(mutex_);
    failed_ += static_cast<std::int64_t>(queue_.size());
    queue_.clear();
  }
  idle_.notify_all();
}

void RewardCallbackSender::Send(std::string query) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(query));
  }
  wake_.notify_all();
}

std::int64_t RewardCallbackSender::pending() const {
  std::lock_guard lock(mutex_);
  return static_cast<std::int64_t>(queue_.size()) + (sending_ ? 1 : 0);
}

// A stop also ends the wait with true, so true alone does not prove that the queue was delivered.
bool RewardCallbackSender::WaitIdle(std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return idle_.wait_for(lock, timeout, [this] { return stopping_ || (queue_.empty() && !sending_); });
}

void RewardCallbackSender::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) {
      idle_.notify_all();
      return;
    }
    std::string query = std::move(queue_.front());
    queue_.pop_front();
    sending_ = true;
    bool done = false;
    // With 5 attempts and 500 ms, the waits between tries are 500, 1000, 2000 and 4000 ms.
    std::int64_t wait = retryMillis_;
    for (int attempt = 0; attempt < attempts_ && !done && !stopping_; ++attempt) {
      if (attempt > 0) {
        // A failed delivery waits before the next attempt; Stop() cuts the wait short.
        wake_.wait_for(lock, std::chrono::milliseconds(wait), [this] { return stopping_; });
        wait *= 2;
        if (stopping_) break;
      }
      // The lock is released during the transfer so that Send, pending and Stop are not held up by
      // the network; sending_ keeps the popped query counted meanwhile.
      lock.unlock();
      done = Deliver(query);
      lock.lock();
    }
    sending_ = false;
    (done ? delivered_ : failed_) += 1;
    if (queue_.empty()) idle_.notify_all();
  }
}

bool RewardCallbackSender::Deliver(const std::string& query) {
  CURL* curl = curl_easy_init();
  if (!curl) return false;
  const std::string url = url_ + (url_.find('?') == std::string::npos ? "?" : "&") + query;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  // Keeps libcurl from using signals for timeouts, which do not suit a process with several
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMillis_));
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeoutMillis_));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Discard);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  const CURLcode code = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(curl);
  // Any other status, such as 204 or a redirect, which libcurl does not follow by default, counts
  // as a failed attempt.
  return code == CURLE_OK && status == 200;
}

}  // namespace adnet
