#include "http/HttpServer.h"

#include <pthread.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <system_error>

#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>

#include <boost/beast/core/tcp_stream.hpp>

#include "http/HttpSession.h"

namespace server {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

// Descriptors kept free of connections beyond those open at start: the store's later
// connections and files, the log, the admin listener and the accept that answers 503.
constexpr std::size_t kDescriptorReserve = 64;

// Connections taken from the listen queue each time the acceptor's thread comes to it. The
// acceptor's completion waits its turn behind every other ready handler of that thread, so on
// a busy thread a turn can take ten milliseconds or more: one connection a turn left a burst of
// a hundred new connections (a proxy opening more to this process) waiting seconds to be
// accepted. The bound keeps a flood of connections from holding the thread for long.
constexpr int kAcceptsPerTurn = 64;

// Descriptors the process holds when it starts serving: the store's files and connections
// (a SQLite reader pool alone may hold a hundred), the listeners. None where it cannot tell.
std::size_t DescriptorsInUse() {
  std::error_code error;
  std::size_t open = 0;
  for (std::filesystem::directory_iterator it("/proc/self/fd", error), end; !error && it != end; it.increment(error)) {
    ++open;
  }
  return error ? 0 : open;
}

std::size_t ConnectionCap(std::size_t setting, const HttpServerOptions::Warn& warn) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
    return setting > 0 ? setting : 65536;
  }
  const std::size_t descriptors = static_cast<std::size_t>(limit.rlim_cur);
  // Connections get what is left once the descriptors in use and the reserve are set aside,
  // so that the cap, not a failing accept, turns the next client away (with its 503).
  const std::size_t unused = descriptors - std::min(descriptors, DescriptorsInUse());
  const std::size_t room = unused > 2 * kDescriptorReserve ? unused - kDescriptorReserve : unused / 2;
  if (setting == 0) return room;
  if (setting > room) {
    if (warn) {
      warn("http.max_connections " + std::to_string(setting) + " is above what " + std::to_string(descriptors) +
           " descriptors allow; serving at most " + std::to_string(room));
    }
    return room;
  }
  return setting;
}

}  // namespace

HttpServer::HttpServer(HttpServerOptions options, HttpHandler& handler)
    : options_(std::move(options)), handler_(handler) {
  int threads = options_.threads > 0 ? options_.threads : static_cast<int>(std::thread::hardware_concurrency());
  if (threads <= 0) threads = 1;
  const auto period = DeadlineSweep::PeriodFor(std::chrono::duration_cast<std::chrono::milliseconds>(
      std::min(options_.idle_timeout, options_.request_timeout)));
  for (int i = 0; i < threads; ++i) {
    contexts_.push_back(std::make_unique<asio::io_context>(1));
    guards_.push_back(asio::make_work_guard(*contexts_.back()));
    sweeps_.push_back(std::make_unique<DeadlineSweep>(*contexts_.back(), period, options_.thread_tick));
  }
}

HttpServer::~HttpServer() {
  Stop();
  for (auto& sweep : sweeps_) sweep->Stop();  // when never started, the timers are still there
}

void HttpServer::Start() {
  tcp::endpoint endpoint(asio::ip::make_address(options_.host), options_.port);
  acceptor_ = std::make_unique<tcp::acceptor>(*contexts_.front());
  acceptor_->open(endpoint.protocol());
  acceptor_->set_option(asio::socket_base::reuse_address(true));
  acceptor_->bind(endpoint);
  acceptor_->listen(asio::socket_base::max_listen_connections);
  // Accepts beyond the first of a turn ask the queue without waiting (AcceptWaiting).
  acceptor_->non_blocking(true);
  port_ = acceptor_->local_endpoint().port();
  max_connections_ = ConnectionCap(options_.max_connections, options_.warn);
  backoff_timer_ = std::make_unique<asio::steady_timer>(*contexts_.front());
  running_ = true;
  for (auto& sweep : sweeps_) sweep->Start();
  Accept();
  for (auto& context : contexts_) {
    threads_.emplace_back([this, ctx = context.get()] {
      // Named so that per-thread tools (top -H, perf) tell network threads from the store's.
      pthread_setname_np(pthread_self(), "http-network");
      if (options_.thread_started) options_.thread_started();
      ctx->run();
      if (options_.thread_ending) options_.thread_ending();
    });
  }
}

void HttpServer::Accept() {
  const std::size_t index = NextContext();
  acceptor_->async_accept(*contexts_[index], [this, index](boost::system::error_code ec, tcp::socket socket) {
    if (ec == asio::error::operation_aborted || !acceptor_->is_open()) return;
    if (ec) return OnAcceptError(ec);
    backoff_ = std::chrono::milliseconds(0);
    Admit(std::move(socket), index);
    AcceptWaiting();
    Accept();
  });
}

void HttpServer::AcceptWaiting() {
  for (int taken = 1; taken < kAcceptsPerTurn; ++taken) {
    const std::size_t index = next_;
    tcp::socket socket(*contexts_[index]);
    boost::system::error_code ec;
    acceptor_->accept(socket, ec);
    // The queue is empty, or an accept failed: the waiting accept that follows meets the
    // failure again and backs off (OnAcceptError).
    if (ec) return;
    NextContext();
    Admit(std::move(socket), index);
  }
}

std::size_t HttpServer::NextContext() {
  const std::size_t index = next_;
  next_ = (next_ + 1) % contexts_.size();
  return index;
}

void HttpServer::Admit(tcp::socket socket, std::size_t index) {
  accepted_.fetch_add(1, std::memory_order_relaxed);
  boost::system::error_code ignored;
  socket.set_option(tcp::no_delay(true), ignored);
  // Counted here, on the acceptor's thread, so connections are admitted in accept order.
  if (registry_.Count() >= max_connections_) {
    Refuse(std::move(socket));
  } else {
    std::make_shared<HttpSession>(std::move(socket), options_, handler_, registry_, *sweeps_[index])->Start();
  }
}

void HttpServer::OnAcceptError(const boost::system::error_code& ec) {
  // Out of descriptors or memory the listen queue stays readable, so an immediate retry fails
  // again at once: wait, doubling the pause, until an accept succeeds.
  accept_errors_.fetch_add(1, std::memory_order_relaxed);
  backoff_ = std::clamp(backoff_ * 2, options_.accept_backoff_min, options_.accept_backoff_max);
  if (options_.warn) {
    options_.warn("accept failed (" + ec.message() + "); retrying in " + std::to_string(backoff_.count()) + " ms");
  }
  backoff_timer_->expires_after(backoff_);
  backoff_timer_->async_wait([this](boost::system::error_code waitEc) {
    if (waitEc || !acceptor_->is_open()) return;
    Accept();
  });
}

namespace {

// A connection over the cap: its 503, then whatever the client still sends, dropped.
struct RefusedConnection {
  explicit RefusedConnection(tcp::socket socket) : stream(std::move(socket)) {}
  boost::beast::tcp_stream stream;
  char sink[512];
};

// Closing with the client's request still unread would reset the connection and could lose the
// 503 before the client reads it; read (and drop) until the client closes or time is up.
void DrainAndClose(std::shared_ptr<RefusedConnection> refused) {
  refused->stream.async_read_some(asio::buffer(refused->sink), [refused](boost::system::error_code ec, std::size_t) {
    if (!ec) return DrainAndClose(refused);
    boost::system::error_code ignored;
    refused->stream.socket().close(ignored);
  });
}

}  // namespace

void HttpServer::Refuse(tcp::socket socket) {
  static constexpr std::string_view kBusy =
      "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: 5\r\n"
      "Retry-After: 1\r\nConnection: close\r\n\r\nbusy\n";
  refused_.fetch_add(1, std::memory_order_relaxed);
  auto refused = std::make_shared<RefusedConnection>(std::move(socket));
  refused->stream.expires_after(std::chrono::seconds(2));
  asio::async_write(refused->stream, asio::buffer(kBusy.data(), kBusy.size()),
                    [refused](boost::system::error_code ec, std::size_t) {
                      boost::system::error_code ignored;
                      refused->stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
                      if (ec) {
                        refused->stream.socket().close(ignored);
                        return;
                      }
                      DrainAndClose(refused);
                    });
}

void HttpServer::Stop() {
  if (!running_.exchange(false)) return;
  // The acceptor belongs to the first context: close it there and wait until it is closed.
  std::promise<void> closed;
  asio::post(*contexts_.front(), [&] {
    boost::system::error_code ignored;
    acceptor_->close(ignored);
    backoff_timer_->cancel();
    closed.set_value();
  });
  closed.get_future().wait();
  for (auto& session : registry_.Live()) {
    asio::post(session->executor(), [session] { session->Shutdown(); });
  }
  registry_.WaitEmpty(std::chrono::steady_clock::now() + options_.drain_timeout);
  for (auto& guard : guards_) guard.reset();
  for (auto& context : contexts_) context->stop();
  for (auto& thread : threads_) thread.join();
  threads_.clear();
  // The sweeps' timers go before their contexts do; the sweeps stay for the sessions' destructors.
  for (auto& sweep : sweeps_) sweep->Stop();
}

}  // namespace server
