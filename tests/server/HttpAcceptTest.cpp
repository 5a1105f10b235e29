// How the HTTP front takes new connections while its network thread is busy.
#include <future>
#include <string>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>

#include <gtest/gtest.h>

#include "http/HttpServer.h"

namespace servertest {
namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using tcp = asio::ip::tcp;

// "/hold" keeps the network thread until the test lets go; "/live" answers the live connection
// count the server has at that moment.
class HoldingHandler final : public server::HttpHandler {
 public:
  server::HttpServer* server = nullptr;
  std::promise<void> holding;
  std::promise<void> release;

  server::HttpResponse Handle(const server::HttpRequest& request) override {
    server::HttpResponse response{http::status::ok, request.version()};
    if (request.target() == "/hold") {
      holding.set_value();
      release.get_future().wait();
      response.body() = "held";
    } else {
      response.body() = std::to_string(server->live_connections());
    }
    return response;
  }
  server::HttpResponse RejectTooLarge(const server::HttpRequest& request) override { return Handle(request); }
};

std::string Get(tcp::socket& socket, const std::string& target) {
  const std::string request = "GET " + target + " HTTP/1.1\r\nHost: x\r\n\r\n";
  asio::write(socket, asio::buffer(request));
  boost::beast::flat_buffer buffer;
  http::response<http::string_body> response;
  http::read(socket, buffer, response);
  return response.body();
}

// A burst of connections that came while the one network thread was busy is taken in that
// thread's next turn, not one connection a turn: a request on an older connection, ready in
// the same turn, already finds them all live. (One a turn, it found two or three of them.)
TEST(HttpAccept, ConnectionsQueuedWhileTheThreadWasBusyAreTakenInItsNextTurn) {
  constexpr std::size_t kBurst = 32;
  HoldingHandler handler;
  server::HttpServerOptions options;
  options.host = "127.0.0.1";
  options.threads = 1;
  server::HttpServer server(options, handler);
  handler.server = &server;
  server.Start();
  const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), server.port());

  asio::io_context io;
  tcp::socket probe(io);
  probe.connect(endpoint);
  ASSERT_EQ(Get(probe, "/live"), "1");
  tcp::socket holder(io);
  holder.connect(endpoint);
  const std::string hold = "GET /hold HTTP/1.1\r\nHost: x\r\n\r\n";
  asio::write(holder, asio::buffer(hold));
  handler.holding.get_future().wait();

  // On loopback a connect returns once the server's kernel has queued the connection, so all
  // of them wait in the listen queue before the probe's request arrives.
  std::vector<tcp::socket> burst;
  for (std::size_t i = 0; i < kBurst; ++i) {
    burst.emplace_back(io);
    burst.back().connect(endpoint);
  }
  const std::string live = "GET /live HTTP/1.1\r\nHost: x\r\n\r\n";
  asio::write(probe, asio::buffer(live));
  handler.release.set_value();

  boost::beast::flat_buffer buffer;
  http::response<http::string_body> answer;
  http::read(probe, buffer, answer);
  EXPECT_EQ(answer.body(), std::to_string(2 + kBurst));
  // Every connection of the burst is served.
  for (auto& socket : burst) EXPECT_EQ(Get(socket, "/live"), std::to_string(2 + kBurst));
  EXPECT_EQ(server.accepted_connections(), 2 + kBurst);
  server.Stop();
}

}  // namespace
}  // namespace servertest
