#include "http/HttpSession.h"

#include <exception>

#include "http/SessionRegistry.h"

namespace server {

namespace beast = boost::beast;
namespace http = boost::beast::http;

namespace {

HttpResponse PlainAnswer(http::status status, unsigned version, const char* text) {
  HttpResponse response{status, version};
  response.set(http::field::content_type, "text/plain; charset=utf-8");
  response.body() = text;
  return response;
}

}  // namespace

HttpSession::HttpSession(boost::asio::ip::tcp::socket socket, const HttpServerOptions& options,
                         HttpHandler& handler, SessionRegistry& registry)
    : stream_(std::move(socket)), options_(options), handler_(handler), registry_(registry) {}

HttpSession::~HttpSession() { registry_.Remove(this); }

void HttpSession::Start() {
  registry_.Add(this, weak_from_this());
  ReadHeader();
}

void HttpSession::Shutdown() {
  stopping_ = true;
  // A request in flight finishes and its answer closes the connection; an idle one ends now.
  if (idle_) {
    beast::error_code ignored;
    stream_.socket().cancel(ignored);
  }
}

void HttpSession::ReadHeader() {
  if (stopping_) return Close();
  parser_.emplace();
  parser_->body_limit(options_.body_limit_bytes);
  parser_->header_limit(static_cast<std::uint32_t>(options_.header_limit_bytes));
  idle_ = true;
  stream_.expires_after(options_.idle_timeout);
  http::async_read_header(stream_, buffer_, *parser_,
                          [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnHeader(ec); });
}

void HttpSession::OnHeader(beast::error_code ec) {
  idle_ = false;
  if (ec == http::error::body_limit) {
    return Answer(handler_.RejectTooLarge(parser_->get()), false);
  }
  if (ec == http::error::header_limit) {
    return Answer(PlainAnswer(http::status::request_header_fields_too_large, 11, "header too large"), false);
  }
  if (ec == http::error::end_of_stream || ec == beast::error::timeout || ec == boost::asio::error::operation_aborted ||
      ec == boost::asio::error::connection_reset || ec == boost::asio::error::eof) {
    return Close();
  }
  if (ec) return Answer(PlainAnswer(http::status::bad_request, 11, "bad request"), false);
  stream_.expires_after(options_.request_timeout);
  http::async_read(stream_, buffer_, *parser_,
                   [self = shared_from_this()](beast::error_code readEc, std::size_t) { self->OnBody(readEc); });
}

void HttpSession::OnBody(beast::error_code ec) {
  if (ec == http::error::body_limit) {
    return Answer(handler_.RejectTooLarge(parser_->get()), false);
  }
  if (ec) return Close();  // timed out, reset or malformed mid-body: nothing sensible to answer
  const HttpRequest& request = parser_->get();
  const bool keepAlive = request.keep_alive();
  const unsigned version = request.version();
  // The answer may come later (after a commit); the session stays alive until it does.
  auto answered = std::make_shared<bool>(false);
  auto respond = [self = shared_from_this(), keepAlive, version, answered](HttpResponse response) {
    *answered = true;
    response.version(version);
    self->Answer(std::move(response), keepAlive);
  };
  try {
    handler_.HandleAsync(request, stream_.get_executor(), std::move(respond));
  } catch (const std::exception&) {
    if (!*answered) Answer(PlainAnswer(http::status::internal_server_error, version, "internal error"), keepAlive);
  }
}

void HttpSession::Answer(HttpResponse response, bool keepAlive) {
  keepAlive = keepAlive && !stopping_;
  response.keep_alive(keepAlive);
  response.prepare_payload();
  pending_ = std::make_shared<HttpResponse>(std::move(response));
  stream_.expires_after(options_.request_timeout);
  http::async_write(stream_, *pending_,
                    [self = shared_from_this(), keepAlive](beast::error_code ec, std::size_t) {
                      self->OnWritten(ec, keepAlive);
                    });
}

void HttpSession::OnWritten(beast::error_code ec, bool keepAlive) {
  pending_.reset();
  if (ec || !keepAlive || stopping_) return Close();
  ReadHeader();
}

void HttpSession::Close() {
  beast::error_code ignored;
  stream_.socket().shutdown(boost::asio::ip::tcp::socket::shutdown_send, ignored);
  stream_.socket().close(ignored);
}

}  // namespace server
