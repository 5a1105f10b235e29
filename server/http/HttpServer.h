#pragma once
// The HTTP/1.1 front of the game server: one io_context and one thread per worker, an
// acceptor that deals connections out round-robin, bounded bodies and headers, time-outs on
// idle and slow connections, and a stop that lets requests in flight finish. Live connections
// are capped below the descriptor limit: one more is answered 503 and closed, and a failed
// accept (descriptors ran out all the same) backs off instead of spinning.

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include "http/DeadlineSweep.h"
#include "http/HttpHandler.h"
#include "http/HttpServerOptions.h"
#include "http/SessionRegistry.h"

namespace server {

class HttpServer {
 public:
  HttpServer(HttpServerOptions options, HttpHandler& handler);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds and starts the workers; throws boost::system::system_error when the address is taken.
  void Start();
  // Stops accepting, lets requests in flight finish (up to the drain time-out), then joins.
  void Stop();

  std::uint16_t port() const { return port_; }
  // The cap in force: the setting, or what the descriptor limit leaves.
  std::size_t max_connections() const { return max_connections_; }
  std::size_t live_connections() { return registry_.Count(); }
  std::size_t threads() const { return contexts_.size(); }
  // Every connection taken from the listen queue, served or refused.
  std::uint64_t accepted_connections() const { return accepted_.load(std::memory_order_relaxed); }
  std::uint64_t refused_connections() const { return refused_.load(std::memory_order_relaxed); }
  std::uint64_t accept_errors() const { return accept_errors_.load(std::memory_order_relaxed); }
  const std::string& host() const { return options_.host; }

 private:
  void Accept();
  // After an accept: takes the connections already in the listen queue, up to a bound, without
  // waiting for another turn of the acceptor's thread.
  void AcceptWaiting();
  // The context the next connection goes to (round-robin).
  std::size_t NextContext();
  // Starts a session on context `index` for a new connection, or refuses it over the cap.
  void Admit(boost::asio::ip::tcp::socket socket, std::size_t index);
  void OnAcceptError(const boost::system::error_code& ec);
  // Answers 503 on a connection over the cap and closes it, without a session.
  void Refuse(boost::asio::ip::tcp::socket socket);

  HttpServerOptions options_;
  HttpHandler& handler_;
  SessionRegistry registry_;  // outlives the contexts, whose destruction may end sessions
  // One per context, in the same order. They outlive the contexts like the registry; their
  // timers do not (dropped once the threads are joined).
  std::vector<std::unique_ptr<DeadlineSweep>> sweeps_;
  std::vector<std::unique_ptr<boost::asio::io_context>> contexts_;
  std::vector<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> guards_;
  std::vector<std::thread> threads_;
  std::unique_ptr<boost::asio::ip::tcp::acceptor> acceptor_;
  std::unique_ptr<boost::asio::steady_timer> backoff_timer_;
  std::chrono::milliseconds backoff_{0};
  std::size_t max_connections_ = 0;
  std::atomic<std::uint64_t> accepted_{0};
  std::atomic<std::uint64_t> refused_{0};
  std::atomic<std::uint64_t> accept_errors_{0};
  std::size_t next_ = 0;
  std::uint16_t port_ = 0;
  std::atomic<bool> running_{false};
};

}  // namespace server
