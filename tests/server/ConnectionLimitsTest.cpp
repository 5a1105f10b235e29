// The HTTP front's limits on idle, slow and oversized-header clients.
#include <sys/socket.h>
#include <sys/time.h>

#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include "ServerFixture.h"

namespace servertest {
namespace {

class ConnectionLimits : public ServerFixture {
 protected:
  void Adjust(server::ServerConfig& config) override {
    config.http.idle_timeout_seconds = 1;
    config.http.request_timeout_seconds = 1;
  }

  // A raw connection whose reads give up after 30 s, so a server that never closes fails
  // the test instead of hanging it.
  boost::asio::ip::tcp::socket Connect() {
    boost::asio::ip::tcp::socket socket(io_);
    socket.connect({boost::asio::ip::make_address("127.0.0.1"), server_->port()});
    timeval bound{30, 0};
    setsockopt(socket.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
    return socket;
  }

  // Everything the server sends until it closes the connection, and how the read ended.
  static std::pair<std::string, boost::system::error_code> ReadToEnd(boost::asio::ip::tcp::socket& socket) {
    std::string received;
    boost::system::error_code ec;
    char buffer[4096];
    for (;;) {
      std::size_t n = socket.read_some(boost::asio::buffer(buffer), ec);
      received.append(buffer, n);
      if (ec) return {received, ec};
    }
  }

  boost::asio::io_context io_;
};

TEST_F(ConnectionLimits, AnIdleConnectionIsClosed) {
  auto socket = Connect();
  auto [received, ec] = ReadToEnd(socket);
  EXPECT_EQ(ec, boost::asio::error::eof);
  EXPECT_EQ(received, "");
}

TEST_F(ConnectionLimits, AClientThatStopsMidBodyIsCutOff) {
  auto socket = Connect();
  boost::asio::write(socket, boost::asio::buffer(std::string("POST /api/en/user/login HTTP/1.1\r\nHost: x\r\n"
                                                             "Content-Length: 100\r\n\r\nonly a part")));
  auto [received, ec] = ReadToEnd(socket);
  EXPECT_EQ(ec, boost::asio::error::eof);
  EXPECT_EQ(received, "");
}

TEST_F(ConnectionLimits, OversizedHeadersAreRefused) {
  auto socket = Connect();
  std::string request = "GET /api/en/get/servertime HTTP/1.1\r\nHost: x\r\nX-Filler: " +
                        std::string(config_.http.header_limit_bytes, 'f') + "\r\n\r\n";
  boost::asio::write(socket, boost::asio::buffer(request));
  auto [received, ec] = ReadToEnd(socket);
  EXPECT_EQ(received.rfind("HTTP/1.1 431", 0), 0u) << received.substr(0, 40);
}

}  // namespace
}  // namespace servertest
