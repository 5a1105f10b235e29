#pragma once
// One client connection: reads requests one after the other (HTTP/1.1 keep-alive), hands
// each to the handler and writes the answer. Every step of a session runs on the thread of
// its io_context, so the session needs no locks.

#include <memory>
#include <optional>

#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include "http/HttpHandler.h"
#include "http/HttpServerOptions.h"

namespace server {

class SessionRegistry;

class HttpSession : public std::enable_shared_from_this<HttpSession> {
 public:
  HttpSession(boost::asio::ip::tcp::socket socket, const HttpServerOptions& options, HttpHandler& handler,
              SessionRegistry& registry);
  ~HttpSession();

  void Start();
  // Asks the session to end: an idle connection closes now, a request in flight is answered
  // first (with "Connection: close"). Must run on the session's executor.
  void Shutdown();
  boost::asio::any_io_executor executor() { return stream_.get_executor(); }

 private:
  void ReadHeader();
  void OnHeader(boost::beast::error_code ec);
  void OnBody(boost::beast::error_code ec);
  void Answer(HttpResponse response, bool keepAlive);
  void OnWritten(boost::beast::error_code ec, bool keepAlive);
  void Close();

  boost::beast::tcp_stream stream_;
  boost::beast::flat_buffer buffer_;
  std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
  std::shared_ptr<HttpResponse> pending_;
  const HttpServerOptions& options_;
  HttpHandler& handler_;
  SessionRegistry& registry_;
  bool idle_ = false;      // waiting for the next request's headers
  bool stopping_ = false;
};

}  // namespace server
