/*
 * Answers an HTTP request with the rendered metrics, or with a short plain-text refusal. The path
 * is checked before the method, so a POST to another path gets 404 and a POST to /metrics gets
 * 405.
 */
#include "http/MetricsHandler.h"

namespace server {

namespace http = boost::beast::http;

namespace {

HttpResponse Plain(http::status status, unsigned version, std::string text) {
  HttpResponse response{status, version};
  response.set(http::field::content_type, "text/plain; charset=utf-8");
  response.body() = std::move(text);
  return response;
}

}  // namespace

HttpResponse MetricsHandler::Handle(const HttpRequest& request) {
  std::string_view target(request.target().data(), request.target().size());
  // The query is cut off first: "/metrics?x=1" matches, and without a '?' find returns npos, which
  // keeps the whole target.
  if (target.substr(0, target.find('?')) != "/metrics") return Plain(http::status::not_found, request.version(), "not found\n");
  if (request.method() != http::verb::get && request.method() != http::verb::head) {
    return Plain(http::status::method_not_allowed, request.version(), "GET only\n");
  }
  HttpResponse response = Plain(http::status::ok, request.version(), metrics_.Render());
  // Replaces the content type that Plain has set.
  response.set(http::field::content_type, "text/plain; version=0.0.4; charset=utf-8");
  return response;
}

HttpResponse MetricsHandler::RejectTooLarge(const HttpRequest& headers) {
  return Plain(http::status::payload_too_large, headers.version(), "too large\n");
}

}  // namespace server
