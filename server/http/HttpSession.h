#pragma once
// One client connection: reads requests one after the other (HTTP/1.1 keep-alive), hands
// each to the handler and writes the answer. Every step of a session runs on the thread of
// its io_context, so the session needs no locks.
//
// Reads go into a buffer with room for a whole ordinary request, so one read takes it in; the
// answer is written into a buffer the connection keeps, as one piece. Time-outs are deadlines
// that the thread's DeadlineSweep checks.

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>

#include "http/HttpHandler.h"
#include "http/HttpServerOptions.h"

namespace server {

class DeadlineSweep;
class SessionRegistry;

class HttpSession : public std::enable_shared_from_this<HttpSession> {
 public:
  HttpSession(boost::asio::ip::tcp::socket socket, const HttpServerOptions& options, HttpHandler& handler,
              SessionRegistry& registry, DeadlineSweep& sweep);
  ~HttpSession();

  // Counts the session as live at once (on any thread), then starts reading on its own thread.
  void Start();
  // Asks the session to end: an idle connection closes now, a request in flight is answered
  // first (with "Connection: close"). Must run on the session's executor.
  void Shutdown();
  // Past its deadline: cuts off the read or write under way. On the session's executor.
  void Expire();
  std::chrono::steady_clock::time_point deadline() const {
    return std::chrono::steady_clock::time_point(
        std::chrono::steady_clock::duration(deadline_.load(std::memory_order_relaxed)));
  }
  boost::asio::any_io_executor executor() { return socket_.get_executor(); }

  // The bytes of an answer as they go on the wire: status line, the response's fields, the
  // length and connection fields this session decides, the body. Appended to `out`.
  static void Serialize(const HttpResponse& response, bool keepAlive, std::string& out);

 private:
  void Run();
  void ReadHeader();
  void OnHeader(boost::beast::error_code ec);
  void OnBody(boost::beast::error_code ec);
  void Answer(HttpResponse response, bool keepAlive);
  void OnWritten(boost::beast::error_code ec, bool keepAlive);
  void Close();
  void ExpireAfter(std::chrono::steady_clock::duration timeout);
  void NoDeadline();

  boost::asio::ip::tcp::socket socket_;
  boost::beast::flat_buffer buffer_;
  HeaderArena arena_;  // the current request's header fields; before parser_, which uses it
  std::optional<boost::beast::http::request_parser<boost::beast::http::string_body, HeaderAllocator<char>>> parser_;
  std::string out_;  // the answer being written; its capacity is kept for the next one
  std::string peer_address_;  // the client's address, empty when the socket could not tell
  const HttpServerOptions& options_;
  HttpHandler& handler_;
  SessionRegistry& registry_;
  DeadlineSweep& sweep_;
  std::atomic<std::chrono::steady_clock::rep> deadline_;
  bool idle_ = false;      // waiting for the next request's headers
  bool stopping_ = false;
};

}  // namespace server
