#pragma once
// A small blocking HTTP client for the server tests: one kept-alive connection, the game's
// headers, enciphered bodies and envelopes.

#include <map>
#include <optional>
#include <string>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include "app/ServerConfig.h"
#include "net/wire/AesCbcUtil.h"
#include "net/wire/BaseModel.h"

namespace servertest {

struct RawReply {
  int status = 0;
  std::string body;
};

struct CallOptions {
  std::optional<std::string> token;
  std::optional<std::string> requestId;
};

class TestClient {
 public:
  TestClient(std::string host, std::uint16_t port, server::AppSettings app)
      : host_(std::move(host)), port_(port), app_(std::move(app)), cipher_(app_.key, app_.iv) {}

  const server::AppSettings& app() const { return app_; }
  const wire::AesCbcUtil& cipher() const { return cipher_; }

  // One request with the game's headers unless `headers` replaces them ("" removes one).
  RawReply Send(boost::beast::http::verb method, const std::string& target, const std::string& body,
                const std::map<std::string, std::string>& headers = {}) {
    namespace http = boost::beast::http;
    if (!stream_) Connect();
    http::request<http::string_body> request{method, target, 11};
    request.set(http::field::host, host_);
    std::map<std::string, std::string> all{{"lang", "cn"},
                                           {"iv", app_.iv},
                                           {"Content-Type", "application/json;charset=utf-8"},
                                           {"Pkg-Name", app_.package},
                                           {"app_id", std::to_string(app_.app_id)}};
    for (const auto& [name, value] : headers) all[name] = value;
    for (const auto& [name, value] : all) {
      if (!value.empty()) request.set(name, value);
    }
    request.body() = body;
    request.prepare_payload();
    request.keep_alive(true);
    http::write(*stream_, request);
    boost::beast::flat_buffer buffer;
    http::response_parser<http::string_body> parser;
    parser.body_limit(16 * 1024 * 1024);
    http::read(*stream_, buffer, parser);
    auto response = parser.release();
    if (!response.keep_alive()) stream_.reset();
    return {static_cast<int>(response.result_int()), response.body()};
  }

  // The envelope of an answer: deciphered when it is enciphered, read as plain JSON otherwise.
  wire::BaseModel Open(const RawReply& reply) const {
    wire::BaseModel model;
    auto plain = cipher_.Decipher(reply.body);
    std::string error = wire::FromText(plain ? *plain : reply.body, model);
    if (!error.empty()) model = wire::BaseModel::Refusal(-2, "unreadable answer: " + error);
    return model;
  }

  // POST of a message to an endpoint path below the API base path.
  template <wire::Message T>
  wire::BaseModel Post(std::string_view path, const T& message, const CallOptions& options = {}) {
    return PostText(path, wire::ToText(message), options);
  }

  wire::BaseModel PostText(std::string_view path, const std::string& json, const CallOptions& options = {}) {
    return Open(Send(boost::beast::http::verb::post, Target(path), cipher_.Encrypt(json), Headers(options)));
  }

  std::string Target(std::string_view path) const { return "/api/" + std::string(path); }

  static std::map<std::string, std::string> Headers(const CallOptions& options) {
    std::map<std::string, std::string> headers;
    if (options.token) headers["Authorization"] = "Bearer " + *options.token;
    if (options.requestId) headers["X-Request-Id"] = *options.requestId;
    return headers;
  }

 private:
  void Connect() {
    boost::asio::ip::tcp::resolver resolver(io_);
    stream_.emplace(io_);
    stream_->connect(resolver.resolve(host_, std::to_string(port_)));
  }

  std::string host_;
  std::uint16_t port_;
  server::AppSettings app_;
  wire::AesCbcUtil cipher_;
  boost::asio::io_context io_;
  std::optional<boost::beast::tcp_stream> stream_;
};

}  // namespace servertest
