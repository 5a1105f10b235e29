// The HTTP front's limits on idle, slow and oversized-header clients, and how it frames answers.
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

// Two requests sent in one write are both answered, in order, on the one connection: the second
// waits in the read buffer while the first is served.
TEST_F(ConnectionLimits, PipelinedRequestsAreAnsweredInTurn) {
  auto socket = Connect();
  const std::string request = "GET /api/en/get/servertime HTTP/1.1\r\nHost: x\r\n\r\n";
  const std::string last = "GET /api/en/get/servertime HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
  boost::asio::write(socket, boost::asio::buffer(request + last));
  auto [received, ec] = ReadToEnd(socket);
  EXPECT_EQ(ec, boost::asio::error::eof);
  ASSERT_EQ(received.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << received;
  const std::size_t second = received.find("HTTP/1.1 200 OK\r\n", 1);
  ASSERT_NE(second, std::string::npos) << received;
  // Each answer's length field covers its body exactly, and only the last one closes.
  for (auto [from, to] : {std::pair{std::size_t{0}, second}, std::pair{second, received.size()}}) {
    const std::string answer = received.substr(from, to - from);
    const std::size_t bodyAt = answer.find("\r\n\r\n") + 4;
    const std::size_t lengthAt = answer.find("Content-Length: ");
    ASSERT_NE(lengthAt, std::string::npos) << answer;
    EXPECT_EQ(std::stoul(answer.substr(lengthAt + 16)), answer.size() - bodyAt) << answer;
    EXPECT_EQ(answer.find("Connection: close") != std::string::npos, from == second) << answer;
  }
}

// An HTTP/1.0 client that asks to keep the connection is told it is kept, and one that does not
// ask is answered and closed.
TEST_F(ConnectionLimits, Http10KeepsTheConnectionOnlyWhenAsked) {
  auto socket = Connect();
  boost::asio::write(socket, boost::asio::buffer(std::string("GET /api/en/get/servertime HTTP/1.0\r\n"
                                                             "Connection: keep-alive\r\n\r\n")));
  std::string head;
  char byte = 0;
  while (head.find("\r\n\r\n") == std::string::npos && boost::asio::read(socket, boost::asio::buffer(&byte, 1))) {
    head += byte;
  }
  EXPECT_EQ(head.rfind("HTTP/1.0 200 OK\r\n", 0), 0u) << head;
  EXPECT_NE(head.find("Connection: keep-alive\r\n"), std::string::npos) << head;
  const std::size_t length = std::stoul(head.substr(head.find("Content-Length: ") + 16));
  std::string body(length, '\0');
  boost::asio::read(socket, boost::asio::buffer(body));

  boost::asio::write(socket, boost::asio::buffer(std::string("GET /api/en/get/servertime HTTP/1.0\r\n\r\n")));
  auto [received, ec] = ReadToEnd(socket);
  EXPECT_EQ(ec, boost::asio::error::eof);
  EXPECT_EQ(received.rfind("HTTP/1.0 200 OK\r\n", 0), 0u) << received;
  EXPECT_EQ(received.find("Connection:"), std::string::npos) << received;
}

}  // namespace
}  // namespace servertest
