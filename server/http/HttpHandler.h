#pragma once
// What the HTTP layer asks of the application: one answer per request, built on the
// connection's thread. Handlers must not throw; the server answers 500 if one does.

#include <exception>
#include <functional>

#include <boost/asio/any_io_executor.hpp>
#include <boost/beast/http.hpp>

#include "http/HeaderArena.h"

namespace server {

// A request's header fields live in its connection's HeaderArena (see there).
using HttpFields = boost::beast::http::basic_fields<HeaderAllocator<char>>;
using HttpRequest = boost::beast::http::request<boost::beast::http::string_body, HttpFields>;
using HttpResponse = boost::beast::http::response<boost::beast::http::string_body>;

// The HTTP front puts the client's address in this field of every request it hands on,
// replacing any the client sent.
inline constexpr const char* kPeerAddressField = "X-Snack-Peer-Address";

class HttpHandler {
 public:
  virtual ~HttpHandler() = default;
  virtual HttpResponse Handle(const HttpRequest& request) = 0;
  // The answer may also come later, for a request that waits on something other than this
  // thread (a commit): `respond` must then be called exactly once, on `executor` (the
  // connection's), and `request` stays valid until it is. By default: Handle, at once.
  using Respond = std::function<void(HttpResponse)>;
  virtual void HandleAsync(const HttpRequest& request, boost::asio::any_io_executor executor, Respond respond) {
    (void)executor;
    respond(Handle(request));
  }
  // A request whose body is over the limit; only its start line and headers were read.
  virtual HttpResponse RejectTooLarge(const HttpRequest& headers) = 0;
};

}  // namespace server
