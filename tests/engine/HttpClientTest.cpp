/*
 * Checks HttpClient over real loopback sockets: a complete POST, a refused connection, a timeout
 * and a client destroyed with a request still running. TinyServer works on its own thread, stores
 * the raw request and then replies or stays silent. Callbacks run when the test drains the
 * MainThreadQueue, which PumpUntil does in a loop until the expected answers are in. A final Drain
 * then shows that no request is answered twice.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/HttpClient.h"

using namespace engine;

namespace {

// A one-connection-at-a-time HTTP server on a free loopback port that records the request
// and answers with a fixed reply (or never answers).
class TinyServer {
 public:
  explicit TinyServer(std::string reply, bool answer = true) : reply_(std::move(reply)), answer_(answer) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port in addr is still 0, so the system picks a free one; getsockname reads back which.
    bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(fd_, 4);
    socklen_t len = sizeof addr;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // Started last, once fd_ and port_ are set. The socket is already listening, so a client may
    // connect as soon as the constructor returns.
    thread_ = std::thread([this] { Serve(); });
  }
  ~TinyServer() {
    // The flag is set before shutdown wakes the blocked accept, so Serve finds it set and leaves
    // its loop, and join can return.
    stop_ = true;
    shutdown(fd_, SHUT_RDWR);
    close(fd_);
    thread_.join();
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  std::string request() {
    std::lock_guard lock(mutex_);
    return request_;
  }

 private:
  void Serve() {
    while (!stop_) {
      int client = accept(fd_, nullptr, nullptr);
      if (client < 0) return;
      std::string got;
      char buf[4096];
      for (;;) {
        ssize_t n = recv(client, buf, sizeof buf, 0);
        if (n <= 0) break;
        got.append(buf, static_cast<size_t>(n));
        auto end = got.find("\r\n\r\n");
        if (end == std::string::npos) continue;
        size_t length = 0;
        if (auto at = got.find("Content-Length: "); at != std::string::npos) length = std::stoul(got.substr(at + 16));
        // The request is complete once the headers, the 4 bytes of the blank line and the body are
        // in. For "BODY" that is end + 4 + 4; without a Content-Length the body counts as 0 bytes.
        if (got.size() >= end + 4 + length) break;
      }
      {
        // Stored before the reply goes out, so a test that has its answer can already read the
        // request.
        std::lock_guard lock(mutex_);
        request_ = got;
      }
      if (answer_) {
        // MSG_NOSIGNAL turns a client that has hung up into an error return instead of a SIGPIPE
        // that ends the process.
        send(client, reply_.data(), reply_.size(), MSG_NOSIGNAL);
      } else {
        // Holds the connection open until the client hangs up. The flag is looked at only between
        // reads, so the client has to let go before the destructor's join can finish.
        while (!stop_ && recv(client, buf, sizeof buf, 0) > 0) {
        }
      }
      close(client);
    }
  }

  std::string reply_;
  bool answer_;
  int fd_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::string request_;
  std::thread thread_;
};

// Drains the queue until `done` or a generous wall-clock bound passes.
template <typename Pred>
bool PumpUntil(MainThreadQueue& queue, Pred done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    // Callbacks run here, on the calling thread, so tests can use plain counters without a lock.
    if (queue.Drain() == 0) std::this_thread::yield();
  }
  return true;
}

}  // namespace

TEST(HttpClientTest, PostSendsHeadersInOrderAndAnswersOnTheQueue) {
  TinyServer server("HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello");
  MainThreadQueue queue;
  HttpClient client(queue);
  int callbacks = 0;
  HttpResponse got;
  client.Send({"POST", server.url("/en/user/login"), {{"lang", "zh"}, {"iv", "1234"}, {"app_id", "7"}}, "BODY"},
              [&](const HttpResponse& r) {
                ++callbacks;
                got = r;
              });
  ASSERT_TRUE(PumpUntil(queue, [&] { return callbacks > 0; }));
  EXPECT_TRUE(got.transportOk);
  EXPECT_EQ(got.status, 200);
  EXPECT_EQ(got.body, "hello");
  const std::string req = server.request();
  // rfind with position 0 matches only at the start, so this tests the request line as a prefix.
  EXPECT_EQ(req.rfind("POST /en/user/login HTTP/1.1", 0), 0u) << req;
  const auto lang = req.find("lang: zh"), iv = req.find("iv: 1234"), app = req.find("app_id: 7");
  ASSERT_NE(lang, std::string::npos);
  EXPECT_LT(lang, iv);
  EXPECT_LT(iv, app);
  EXPECT_NE(req.find("\r\n\r\nBODY"), std::string::npos);
  queue.Drain();
  EXPECT_EQ(callbacks, 1);
}

TEST(HttpClientTest, UnreachableServerAndSilentServerEachGiveOneFailure) {
  MainThreadQueue queue;
  HttpClient client(queue);
  int refusedCalls = 0, silentCalls = 0;
  HttpResponse refused, silent;
  {
    // A port that was free a moment ago: nobody listens there.
    uint16_t port;
    {
      TinyServer probe("");
      port = static_cast<uint16_t>(std::stoi(probe.url("").substr(17)));
    }
    client.Send({"GET", "http://127.0.0.1:" + std::to_string(port) + "/x", {}, ""}, [&](const HttpResponse& r) {
      ++refusedCalls;
      refused = r;
    });
  }
  TinyServer hang("", /*answer=*/false);
  HttpRequest slow{"GET", hang.url("/slow"), {}, ""};
  slow.totalTimeoutSeconds = 0.3;
  client.Send(slow, [&](const HttpResponse& r) {
    ++silentCalls;
    silent = r;
  });
  ASSERT_TRUE(PumpUntil(queue, [&] { return refusedCalls > 0 && silentCalls > 0; }));
  EXPECT_FALSE(refused.transportOk);
  EXPECT_FALSE(refused.error.empty());
  EXPECT_FALSE(silent.transportOk);
  EXPECT_TRUE(silent.timedOut);
  queue.Drain();
  // Both counts are above 0 already, so a sum of 2 means exactly one answer each.
  EXPECT_EQ(refusedCalls + silentCalls, 2);
  EXPECT_EQ(client.Failed(), 2);
}

TEST(HttpClientTest, ShutdownAnswersRequestsStillRunning) {
  TinyServer hang("", /*answer=*/false);
  MainThreadQueue queue;
  int calls = 0;
  HttpResponse got;
  {
    // The inner scope destroys the client first, while the queue and the captured variables live
    // on to take its answer.
    HttpClient client(queue);
    client.Send({"GET", hang.url("/never"), {}, ""}, [&](const HttpResponse& r) {
      ++calls;
      got = r;
    });
  }
  queue.Drain();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(got.transportOk);
}
