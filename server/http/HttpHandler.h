#pragma once
// What the HTTP layer asks of the application: one answer per request, built on the
// connection's thread. Handlers must not throw; the server answers 500 if one does.

#include <boost/beast/http.hpp>

namespace server {

using HttpRequest = boost::beast::http::request<boost::beast::http::string_body>;
using HttpResponse = boost::beast::http::response<boost::beast::http::string_body>;

class HttpHandler {
 public:
  virtual ~HttpHandler() = default;
  virtual HttpResponse Handle(const HttpRequest& request) = 0;
  // A request whose body is over the limit; only its start line and headers were read.
  virtual HttpResponse RejectTooLarge(const HttpRequest& headers) = 0;
};

}  // namespace server
