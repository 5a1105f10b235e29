#pragma once
// A small blocking HTTP client for the server tests: one kept-alive connection, the game's
// headers, enciphered bodies and envelopes. Like the game it signs every request that carries
// a session with the key the login answer gave (unless the test sets the signature header
// itself), and a device login presents the secret issued to that device (unless the test
// sets one, or turns `presentSecrets` off to play a stranger).

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <type_traits>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include "app/ServerConfig.h"
#include "net/wire/AesCbcUtil.h"
#include "net/wire/ApiPath.h"
#include "net/wire/BaseModel.h"
#include "net/wire/CommLoginRequest.h"
#include "net/wire/CommLoginResponse.h"
#include "net/wire/RequestSignature.h"

namespace servertest {

struct RawReply {
  int status = 0;
  std::string body;
};

struct CallOptions {
  std::optional<std::string> token;
  std::optional<std::string> requestId;
};

// What the logins of this test process were handed: signing keys by session token and
// device secrets by device id.
struct IssuedSecrets {
  std::mutex mutex;
  std::map<std::string, std::string> signKeys;
  std::map<std::string, std::string> deviceSecrets;

  static IssuedSecrets& Shared() {
    static IssuedSecrets shared;
    return shared;
  }
  std::optional<std::string> SignKey(const std::string& token) {
    std::lock_guard lock(mutex);
    auto it = signKeys.find(token);
    if (it == signKeys.end()) return std::nullopt;
    return it->second;
  }
  std::optional<std::string> DeviceSecret(const std::string& device) {
    std::lock_guard lock(mutex);
    auto it = deviceSecrets.find(device);
    if (it == deviceSecrets.end()) return std::nullopt;
    return it->second;
  }
  void Keep(const wire::CommLoginResponse& answer) {
    std::lock_guard lock(mutex);
    if (answer.session_token && answer.sign_key) signKeys[*answer.session_token] = *answer.sign_key;
    if (answer.device_id && answer.device_secret) deviceSecrets[*answer.device_id] = *answer.device_secret;
  }
};

inline std::string RandomRequestId() {
  static std::mutex mutex;
  static std::mt19937_64 random{std::random_device{}()};
  std::lock_guard lock(mutex);
  return "t-" + std::to_string(random()) + "-" + std::to_string(random());
}

class TestClient {
 public:
  // The server's time for request stamps; the fixture points it at the server's clock.
  std::function<std::int64_t()> now = [] {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  };
  bool presentSecrets = true;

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
    Sign(method, target, body, all);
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
    if constexpr (std::is_same_v<T, wire::CommLoginRequest>) {
      if (presentSecrets && message.platform == 0 && !message.device_secret && message.device_id) {
        T withSecret = message;
        withSecret.device_secret = IssuedSecrets::Shared().DeviceSecret(*message.device_id);
        return PostText(path, wire::ToText(withSecret), options);
      }
    }
    return PostText(path, wire::ToText(message), options);
  }

  wire::BaseModel PostText(std::string_view path, const std::string& json, const CallOptions& options = {}) {
    wire::BaseModel answer =
        Open(Send(boost::beast::http::verb::post, Target(path), cipher_.Encrypt(json), Headers(options)));
    if (path == wire::ApiPath::kLogin && answer.code == 0) {
      wire::CommLoginResponse account;
      if (answer.DataAs(account).empty()) IssuedSecrets::Shared().Keep(account);
    }
    return answer;
  }

  std::string Target(std::string_view path) const { return "/api/" + std::string(path); }

  static std::map<std::string, std::string> Headers(const CallOptions& options) {
    std::map<std::string, std::string> headers;
    if (options.token) headers["Authorization"] = "Bearer " + *options.token;
    if (options.requestId) headers["X-Request-Id"] = *options.requestId;
    return headers;
  }

 private:
  // Adds the request id, time and signature a session's request needs, as the game does.
  void Sign(boost::beast::http::verb method, const std::string& target, const std::string& body,
            std::map<std::string, std::string>& headers) {
    const std::string bearer = headers.count("Authorization") ? headers["Authorization"] : "";
    if (bearer.rfind("Bearer ", 0) != 0 || headers.count("X-Signature")) return;
    auto key = IssuedSecrets::Shared().SignKey(bearer.substr(7));
    if (!key) return;
    if (headers["X-Request-Id"].empty()) headers["X-Request-Id"] = RandomRequestId();
    if (headers["X-Timestamp"].empty()) headers["X-Timestamp"] = std::to_string(now());
    std::string path = target;
    if (path.rfind("/api/", 0) == 0) path.erase(0, 5);
    headers["X-Signature"] = wire::RequestSignature::Sign(
        *key, std::string(boost::beast::http::to_string(method)), path, std::stoll(headers["X-Timestamp"]),
        headers["X-Request-Id"], body);
  }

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
