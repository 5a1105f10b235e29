#include "http/HttpSession.h"

#include <charconv>
#include <exception>
#include <limits>
#include <tuple>

#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>

#include "http/DeadlineSweep.h"
#include "http/SessionRegistry.h"

namespace server {

namespace beast = boost::beast;
namespace http = boost::beast::http;

namespace {

// Room for an ordinary request (headers and an enciphered save of a few KiB) in one read; a
// larger one grows the buffer. Reads take what the buffer has room for, so the default of 512
// bytes took a save in eight reads.
constexpr std::size_t kReadBufferBytes = 8 * 1024;
// An answer buffer grown past this by a large answer is given back rather than kept.
constexpr std::size_t kKeptAnswerBytes = 64 * 1024;
// A request body's room is kept for the connection's next request up to this size (a save's
// is a few KiB); a larger body's is given back.
constexpr std::size_t kKeptBodyBytes = 16 * 1024;

constexpr auto kNoDeadline = std::numeric_limits<std::chrono::steady_clock::rep>::max();

HttpResponse PlainAnswer(http::status status, unsigned version, const char* text) {
  HttpResponse response{status, version};
  response.set(http::field::content_type, "text/plain; charset=utf-8");
  response.body() = text;
  return response;
}

void AppendNumber(std::string& out, std::size_t value) {
  char digits[24];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
  (void)ec;
  out.append(digits, end);
}

}  // namespace

HttpSession::HttpSession(boost::asio::ip::tcp::socket socket, const HttpServerOptions& options,
                         HttpHandler& handler, SessionRegistry& registry, DeadlineSweep& sweep)
    : socket_(std::move(socket)),
      options_(options),
      handler_(handler),
      registry_(registry),
      sweep_(sweep),
      deadline_(kNoDeadline) {}

HttpSession::~HttpSession() {
  sweep_.Remove(this);
  registry_.Remove(this);
}

void HttpSession::Start() {
  registry_.Add(this, weak_from_this());
  boost::asio::post(socket_.get_executor(), [self = shared_from_this()] { self->Run(); });
}

void HttpSession::Run() {
  sweep_.Add(this, weak_from_this());
  // The peer of a connection does not change: asked once, not for every request.
  beast::error_code peerEc;
  const auto peer = socket_.remote_endpoint(peerEc);
  if (!peerEc) peer_address_ = peer.address().to_string();
  buffer_.reserve(kReadBufferBytes);
  ReadHeader();
}

void HttpSession::Shutdown() {
  stopping_ = true;
  // A request in flight finishes and its answer closes the connection; an idle one ends now.
  if (idle_) {
    beast::error_code ignored;
    socket_.cancel(ignored);
  }
}

void HttpSession::Expire() {
  NoDeadline();
  beast::error_code ignored;
  socket_.cancel(ignored);  // the read or write under way ends with operation_aborted
}

void HttpSession::ExpireAfter(std::chrono::steady_clock::duration timeout) {
  deadline_.store((std::chrono::steady_clock::now() + timeout).time_since_epoch().count(), std::memory_order_relaxed);
}

void HttpSession::NoDeadline() { deadline_.store(kNoDeadline, std::memory_order_relaxed); }

void HttpSession::ReadHeader() {
  if (stopping_) return Close();
  // The last request's fields give their room back before the next request's take it, and
  // its body's room (unless a large body grew it) takes the next body.
  std::string body;
  if (parser_ && parser_->get().body().capacity() <= kKeptBodyBytes) body = std::move(parser_->get().body());
  parser_.reset();
  arena_.Reset();
  parser_.emplace(std::piecewise_construct, std::make_tuple(), std::make_tuple(HeaderAllocator<char>(&arena_)));
  body.clear();
  parser_->get().body() = std::move(body);
  parser_->body_limit(options_.body_limit_bytes);
  parser_->header_limit(static_cast<std::uint32_t>(options_.header_limit_bytes));
  idle_ = true;
  ExpireAfter(options_.idle_timeout);
  http::async_read_header(socket_, buffer_, *parser_,
                          [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnHeader(ec); });
}

void HttpSession::OnHeader(beast::error_code ec) {
  idle_ = false;
  NoDeadline();
  if (ec == http::error::body_limit) {
    return Answer(handler_.RejectTooLarge(parser_->get()), false);
  }
  if (ec == http::error::header_limit) {
    return Answer(PlainAnswer(http::status::request_header_fields_too_large, 11, "header too large"), false);
  }
  if (ec == http::error::end_of_stream || ec == boost::asio::error::operation_aborted ||
      ec == boost::asio::error::connection_reset || ec == boost::asio::error::eof) {
    return Close();
  }
  if (ec) return Answer(PlainAnswer(http::status::bad_request, 11, "bad request"), false);
  ExpireAfter(options_.request_timeout);
  http::async_read(socket_, buffer_, *parser_,
                   [self = shared_from_this()](beast::error_code readEc, std::size_t) { self->OnBody(readEc); });
}

void HttpSession::OnBody(beast::error_code ec) {
  NoDeadline();  // the handler's time is its own
  if (ec == http::error::body_limit) {
    return Answer(handler_.RejectTooLarge(parser_->get()), false);
  }
  if (ec) return Close();  // timed out, reset or malformed mid-body: nothing sensible to answer
  HttpRequest& request = parser_->get();
  request.set(kPeerAddressField, peer_address_);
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
    handler_.HandleAsync(request, socket_.get_executor(), std::move(respond));
  } catch (const std::exception&) {
    if (!*answered) Answer(PlainAnswer(http::status::internal_server_error, version, "internal error"), keepAlive);
  }
}

void HttpSession::Serialize(const HttpResponse& response, bool keepAlive, std::string& out) {
  const unsigned version = response.version();
  const unsigned status = response.result_int();
  // No body, and no length, for the answers that never have one.
  const bool bodiless = (status >= 100 && status < 200) || status == 204 || status == 304;
  const std::string& body = response.body();
  out.reserve(out.size() + 256 + body.size());
  out += version == 10 ? "HTTP/1.0 " : "HTTP/1.1 ";
  AppendNumber(out, status);
  out += ' ';
  out.append(response.reason().data(), response.reason().size());
  out += "\r\n";
  for (const auto& field : response) {
    // This session decides the length and whether the connection stays open.
    if (field.name() == http::field::content_length || field.name() == http::field::transfer_encoding ||
        field.name() == http::field::connection) {
      continue;
    }
    out.append(field.name_string().data(), field.name_string().size());
    out += ": ";
    out.append(field.value().data(), field.value().size());
    out += "\r\n";
  }
  if (!bodiless) {
    out += "Content-Length: ";
    AppendNumber(out, body.size());
    out += "\r\n";
  }
  if (version >= 11 && !keepAlive) out += "Connection: close\r\n";
  if (version < 11 && keepAlive) out += "Connection: keep-alive\r\n";
  out += "\r\n";
  if (!bodiless) out += body;
}

void HttpSession::Answer(HttpResponse response, bool keepAlive) {
  keepAlive = keepAlive && !stopping_;
  out_.clear();
  Serialize(response, keepAlive, out_);
  ExpireAfter(options_.request_timeout);
  boost::asio::async_write(socket_, boost::asio::buffer(out_),
                           [self = shared_from_this(), keepAlive](beast::error_code ec, std::size_t) {
                             self->OnWritten(ec, keepAlive);
                           });
}

void HttpSession::OnWritten(beast::error_code ec, bool keepAlive) {
  NoDeadline();
  if (out_.capacity() > kKeptAnswerBytes) std::string().swap(out_);
  if (ec || !keepAlive || stopping_) return Close();
  ReadHeader();
}

void HttpSession::Close() {
  NoDeadline();
  beast::error_code ignored;
  socket_.shutdown(boost::asio::ip::tcp::socket::shutdown_send, ignored);
  socket_.close(ignored);
}

}  // namespace server
