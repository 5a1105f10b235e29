#pragma once
// Every exchange with the game server: builds the URL from the API base URL, adds the fixed
// headers (then the bearer token and the request id where they apply), encrypts the JSON
// body, sends it, deciphers the answer, unwraps the {code, message, data} envelope and calls
// back exactly once with (success, message, data):
//   success                         -> (true,  "success", data)
//   no answer, time-out, status!=200 -> (false, "网络错误", none)
//   envelope code != 0              -> (false, the server's message, none)
//   answer not decipherable/readable -> (false, "解析错误", none)
// With T = std::string the deciphered text of a successful envelope is handed over unchanged.
// A request with a session is signed (RequestSignature). When the server no longer knows the
// session (or refuses its signature or time) the session renewer logs in again and the
// request is sent once more with the new session; its answer is the one called back.
// Requests run concurrently and complete in any order; callbacks run on the main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/SingletonMono.h"
#include "net/client/IHttpTransport.h"
#include "net/client/PayloadCipher.h"
#include "net/client/RequestSigner.h"
#include "net/client/RequestOptions.h"
#include "net/wire/WireJson.h"

class CommHttpClient : public Common::SingletonMono<CommHttpClient> {
  SNACK_COMPONENT(CommHttpClient)
 public:
  template <class T>
  using Callback = std::function<void(bool success, const std::string& message, std::optional<T> data)>;

  static constexpr const char* kSuccess = "success";
  static constexpr const char* kNetworkError = "网络错误";
  static constexpr const char* kParseError = "解析错误";

  CommHttpClient() = default;
  // A cloned component starts without a transport of its own.
  CommHttpClient(const CommHttpClient& other) : Common::SingletonMono<CommHttpClient>(other) {}

  bool WantsUpdate() const override { return false; }
  void OnDestroy() override { mTransport.reset(); }

  template <class T>
  void GET(std::string_view url, Callback<T> callback, bool isEncryption = true, bool needWrap = true,
           const RequestOptions& options = {}) {
    Request<T>(Method::Get, url, std::nullopt, std::move(callback), isEncryption, needWrap, options);
  }
  template <class T>
  void POST(std::string_view url, std::optional<std::string> param, Callback<T> callback, bool isEncryption = true,
            bool needWrap = true, const RequestOptions& options = {}) {
    Request<T>(Method::Post, url, std::move(param), std::move(callback), isEncryption, needWrap, options);
  }

  std::string getBaseUrl() const;
  // A url holding "http" is used as it is; otherwise it is put below the API base URL.
  std::string checkUrl(std::string_view url) const;
  // The device check at start-up: the fingerprint goes to analytics and to the server, and
  // the server's verdict on the device back to analytics.
  void getDeviceInfo(std::string_view location, const std::function<void()>& action = nullptr);

  // Logs in again and hands back the new session's options (none when the login failed).
  using SessionRenewer = std::function<void(std::function<void(std::optional<RequestOptions>)>)>;
  static void SetSessionRenewer(SessionRenewer renewer) { sessionRenewer() = std::move(renewer); }
  // The server's Unix time as the client estimates it, for request stamps; none: the device's.
  static void SetSigningClock(std::function<std::int64_t()> clock) { signingClock() = std::move(clock); }
  // The refusals a new session mends.
  static bool IsSessionRefusal(const std::string& message);

  // Replaces the transport of every client (tests, benchmarks); none restores the engine's.
  static void SetTransportOverride(std::shared_ptr<IHttpTransport> transport) {
    transportOverride() = std::move(transport);
  }
  // Replaces the request signer (tests); none restores the platform's.
  static void SetSignerOverride(std::shared_ptr<const RequestSigner> signer) { signerOverride() = std::move(signer); }

 private:
  enum class Method { Get, Post };
  // The answer after the transport and the cipher: either a failure message or the text.
  struct Reply {
    bool ok = false;
    std::string message;
    std::string text;
  };
  using ParseFn = std::function<std::string(const wire::Json&)>;
  struct Decoded {
    bool success = false;
    std::string message;
    bool hasData = false;
  };

  template <class T>
  void Request(Method method, std::string_view url, std::optional<std::string> param, Callback<T> callback,
               bool isEncryption, bool needWrap, const RequestOptions& options, bool renewed = false) {
    const std::string path = WithoutBase(url);
    Send(method, url, param, isEncryption, options,
         [callback = std::move(callback), needWrap, method, path, url = std::string(url), param, isEncryption,
          options, renewed](const Reply& reply) mutable {
           auto retry = [&](const std::string& message) {
             if (renewed || !options.bearerToken || !IsSessionRefusal(message) || !sessionRenewer()) return false;
             sessionRenewer()([=](std::optional<RequestOptions> fresh) mutable {
               if (!fresh) {
                 if (callback) callback(false, message, std::nullopt);
                 return;
               }
               RequestOptions next = options;
               next.bearerToken = fresh->bearerToken;
               next.signKey = fresh->signKey;
               CommHttpClient::Instance()->Request<T>(method, url, std::move(param), std::move(callback), isEncryption,
                                                      needWrap, next, true);
             });
             return true;
           };
           if (!reply.ok) {
             if (callback) callback(false, reply.message, std::nullopt);
             return;
           }
           if constexpr (std::is_same_v<T, std::string>) {
             Decoded decoded = needWrap ? Decode(method, path, reply.text, true, [](const wire::Json&) { return std::string(); })
                                        : Decoded{true, kSuccess, true};
             if (!decoded.success) {
               if (!retry(decoded.message) && callback) callback(false, decoded.message, std::nullopt);
               return;
             }
             if (callback) callback(true, kSuccess, reply.text);
           } else {
             T result{};
             Decoded decoded = Decode(method, path, reply.text, needWrap,
                                      [&result](const wire::Json& j) { return wire::FromJson(j, result); });
             if (!decoded.success && retry(decoded.message)) return;
             if (!callback) return;
             if (!decoded.success || !decoded.hasData) return callback(decoded.success, decoded.message, std::nullopt);
             callback(true, kSuccess, std::move(result));
           }
         });
  }

  void Send(Method method, std::string_view url, std::optional<std::string> param, bool isEncryption,
            const RequestOptions& options, std::function<void(const Reply&)> done);
  // The transport's answer, opened and checked, handed to `done` once.
  static void Answered(const engine::HttpResponse& response, const PayloadCipher* cipher, bool isEncryption,
                       Method method, const std::string& path, const std::function<void(const Reply&)>& done);
  static Decoded Decode(Method method, const std::string& path, const std::string& text, bool needWrap,
                        const ParseFn& parse);
  std::string WithoutBase(std::string_view url) const;
  std::shared_ptr<IHttpTransport> Transport();

  static SessionRenewer& sessionRenewer() {
    static SessionRenewer renewer;
    return renewer;
  }
  static std::function<std::int64_t()>& signingClock() {
    static std::function<std::int64_t()> clock;
    return clock;
  }

  static std::shared_ptr<const RequestSigner>& signerOverride() {
    static std::shared_ptr<const RequestSigner> signer;
    return signer;
  }
  static std::shared_ptr<const RequestSigner> Signer() {
    return signerOverride() ? signerOverride() : RequestSigner::ForThisPlatform();
  }

  static std::shared_ptr<IHttpTransport>& transportOverride() {
    static std::shared_ptr<IHttpTransport> transport;
    return transport;
  }

  std::shared_ptr<IHttpTransport> mTransport;
};
