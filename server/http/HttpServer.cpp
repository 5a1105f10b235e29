#include "http/HttpServer.h"

#include <future>

#include <boost/asio/post.hpp>

#include "http/HttpSession.h"

namespace server {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

HttpServer::HttpServer(HttpServerOptions options, HttpHandler& handler)
    : options_(std::move(options)), handler_(handler) {
  int threads = options_.threads > 0 ? options_.threads : static_cast<int>(std::thread::hardware_concurrency());
  if (threads <= 0) threads = 1;
  for (int i = 0; i < threads; ++i) {
    contexts_.push_back(std::make_unique<asio::io_context>(1));
    guards_.push_back(asio::make_work_guard(*contexts_.back()));
  }
}

HttpServer::~HttpServer() { Stop(); }

void HttpServer::Start() {
  tcp::endpoint endpoint(asio::ip::make_address(options_.host), options_.port);
  acceptor_ = std::make_unique<tcp::acceptor>(*contexts_.front());
  acceptor_->open(endpoint.protocol());
  acceptor_->set_option(asio::socket_base::reuse_address(true));
  acceptor_->bind(endpoint);
  acceptor_->listen(asio::socket_base::max_listen_connections);
  port_ = acceptor_->local_endpoint().port();
  running_ = true;
  Accept();
  for (auto& context : contexts_) {
    threads_.emplace_back([ctx = context.get()] { ctx->run(); });
  }
}

void HttpServer::Accept() {
  auto& target = *contexts_[next_];
  next_ = (next_ + 1) % contexts_.size();
  acceptor_->async_accept(target, [this](boost::system::error_code ec, tcp::socket socket) {
    if (ec == asio::error::operation_aborted || !acceptor_->is_open()) return;
    if (!ec) {
      socket.set_option(tcp::no_delay(true), ec);
      std::make_shared<HttpSession>(std::move(socket), options_, handler_, registry_)->Start();
    }
    Accept();
  });
}

void HttpServer::Stop() {
  if (!running_.exchange(false)) return;
  // The acceptor belongs to the first context: close it there and wait until it is closed.
  std::promise<void> closed;
  asio::post(*contexts_.front(), [&] {
    boost::system::error_code ignored;
    acceptor_->close(ignored);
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
}

}  // namespace server
