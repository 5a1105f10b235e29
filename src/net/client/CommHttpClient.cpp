/*
 * Carries one API exchange from a url to a checked answer. Send builds the headers, seals the
 * body, signs the sealed bytes and posts them; Answered checks the transport's result and
 * deciphers it; Decode opens the envelope for the Request template in the header, which calls the
 * caller back or repeats the request after a new login. The steps are chained through callbacks
 * that may run later, so they hold copies or shared pointers of what they need. The transport,
 * signer, clock and session renewer can be replaced through static setters.
 */
#include "net/client/CommHttpClient.h"

#include <fmt/format.h>

#include "analytics/DotManager.h"
#include "base/JsonParse.h"
#include "engine/Engine.h"
#include "framework/LogUtils.h"
#include "host/AndroidManager.h"
#include "net/client/CommHttpManager.h"
#include "net/client/Config.h"
#include "net/client/EngineHttpTransport.h"
#include "net/client/LogRedaction.h"
#include "net/client/RequestId.h"
#include "net/clock/TimeUtils.h"
#include "net/wire/RequestSignature.h"
#include "net/wire/ApiPath.h"
#include "net/wire/BaseModel.h"

using LogColor = LogUtils::LogColor;

std::string CommHttpClient::getBaseUrl() const { return Config::Instance()->ApiBaseUrl(); }

std::string CommHttpClient::checkUrl(std::string_view url) const {
  // The match may be anywhere in the text, so a url meant to be relative must not contain "http",
  // not even in its query.
  if (url.find("http") != std::string_view::npos) return std::string(url);
  if (!url.empty() && url.front() == '/') url.remove_prefix(1);
  std::string base = getBaseUrl();
  // Exactly one slash joins the two parts: base "host/api" and url "/user/info" give
  // "host/api/user/info", as does a base that already ends with a slash.
  if (base.empty() || base.back() != '/') base += '/';
  return base + std::string(url);
}

// Gives the path used in the log and covered by the signature, so a change here changes what is
// signed. With base "host/api/" the url "/user/info" becomes "user/info"; if the base lacks its
// final slash, the path keeps its leading one. A url outside the base stays whole.
std::string CommHttpClient::WithoutBase(std::string_view url) const {
  std::string full = checkUrl(url);
  const std::string base = getBaseUrl();
  if (!base.empty() && full.starts_with(base)) full.erase(0, base.size());
  return full;
}

std::shared_ptr<IHttpTransport> CommHttpClient::Transport() {
  // The override is returned without being stored in mTransport, so removing it brings the
  // engine's transport back. That one is created at the first request, when an engine must be
  // current.
  if (auto& shared = transportOverride()) return shared;
  if (!mTransport) mTransport = std::make_shared<EngineHttpTransport>(engine::Engine::Current().mainThread());
  return mTransport;
}

void CommHttpClient::Send(Method method, std::string_view url, std::optional<std::string> param, bool isEncryption,
                          const RequestOptions& options, std::function<void(const Reply&)> done) {
  Config* config = Config::Instance();
  const std::string full = checkUrl(url);
  const std::string path = WithoutBase(url);
  const char* verb = method == Method::Get ? "GET" : "POST";
  LogUtils::Log(LogColor::Red, "getBaseUrl", getBaseUrl());
  if (method == Method::Get) {
    LogUtils::Log(LogColor::Green, "CommHttpClient", "GET 请求", path);
  } else {
    LogUtils::Log(LogColor::Green, "CommHttpClient", verb, "请求:", path);
  }

  auto cipher = config->Cipher();
  // A GET needs the cipher too: it sends no body, but its answer is deciphered. Without a cipher
  // `done` is called before Send returns, and nothing is sent.
  if (isEncryption && !cipher) {
    LogUtils::LogError("CommHttpClient", "no usable application key in the client settings");
    done(Reply{false, kNetworkError, {}});
    return;
  }

  engine::HttpRequest request;
  request.method = verb;
  request.url = full;
  request.connectTimeoutSeconds = config->settings().connectTimeoutSeconds;
  request.totalTimeoutSeconds = config->settings().totalTimeoutSeconds;
  request.headers = {
      {std::string(wire::ApiHeader::kLang), "cn"},
      {std::string(wire::ApiHeader::kIv), config->iv()},
      {"Content-Type", std::string(wire::ApiHeader::kContentType)},
      {std::string(wire::ApiHeader::kPackage), config->APPLICATION_ID()},
      {std::string(wire::ApiHeader::kAppId), std::to_string(config->appId())},
  };
  if (options.bearerToken && !options.bearerToken->empty()) {
    request.headers.emplace_back(std::string(wire::ApiHeader::kAuthorization),
                                 std::string(wire::ApiHeader::kBearerPrefix) + *options.bearerToken);
  }
  // Signing takes both a token and a key. A token alone still goes out as the bearer header,
  // unsigned; the login sends neither.
  const bool signs = options.bearerToken && !options.bearerToken->empty() && options.signKey && !options.signKey->empty();
  std::optional<std::string> requestId = options.requestId;
  if (signs && !requestId) requestId = RequestId::New();  // every signed request has an id of its own
  // An id given by the caller is sent even on an unsigned request, and it is kept as it is so that
  // a repeated request can be recognised by it.
  if (requestId) request.headers.emplace_back(std::string(wire::ApiHeader::kRequestId), *requestId);
  // The signature covers the body as sent, so it is made once the body is sealed.
  std::optional<std::string> signKey = signs ? options.signKey : std::nullopt;
  std::optional<std::int64_t> stamp;
  // The time is taken once, so the signed text and the timestamp header hold the same value
  // however long the cipher or the signer takes.
  if (signs) stamp = signingClock() ? signingClock()() : TimeUtils::GetNowUnixTime();

  // The body is sealed before sending and the answer opened after it. The browser's cipher
  // answers later, so the transport is taken now and kept with the request.
  // The browser's signer answers later too, so the signed request leaves from its answer.
  auto send = [transport = Transport(), signer = Signer(), cipher, isEncryption, method, path, verb, signKey, stamp,
               requestId, done](engine::HttpRequest sealed) mutable {
    auto post = [transport, cipher, isEncryption, method, path, done](engine::HttpRequest ready) {
      transport->Send(std::move(ready), [cipher, isEncryption, method, path, done](const engine::HttpResponse& response) {
        Answered(response, cipher.get(), isEncryption, method, path, done);
      });
    };
    // From here on `stamp` and `requestId` hold values, because both were set whenever the request
    // signs.
    if (!signKey) return post(std::move(sealed));
    // The text is built in a statement of its own, since the call below moves `sealed` into its
    // callback. Whatever is covered here has to leave unchanged: body, path, verb, time and id.
    std::string text = wire::RequestSignature::Canonical(verb, path, *stamp, *requestId, sealed.body);
    signer->Sign(
        *signKey, std::move(text),
        [sealed = std::move(sealed), stamp, post = std::move(post), done, path](std::optional<std::string> signature) mutable {
          if (!signature) {
            LogUtils::LogError("CommHttpClient", path, "the request could not be signed");
            return done(Reply{false, kNetworkError, {}});
          }
          sealed.headers.emplace_back(std::string(wire::ApiHeader::kTimestamp), std::to_string(*stamp));
          sealed.headers.emplace_back(std::string(wire::ApiHeader::kSignature), std::move(*signature));
          post(std::move(sealed));
        });
  };
  // A GET drops any parameter it was given, so its signature covers an empty body.
  if (!param || method == Method::Get) return send(std::move(request));
  if (!isEncryption) {
    request.body = std::move(*param);
    return send(std::move(request));
  }
  cipher->Encrypt(std::move(*param), [request = std::move(request), send = std::move(send), done,
                                      path](std::optional<std::string> sealed) mutable {
    // Nothing has been sent at this point; the caller sees the same message as for a lost
    // connection.
    if (!sealed) {
      LogUtils::LogError("CommHttpClient", path, "the request could not be encrypted");
      return done(Reply{false, kNetworkError, {}});
    }
    request.body = std::move(*sealed);
    send(std::move(request));
  });
}

// Static, so an answer can be handled after the component that sent the request was destroyed.
void CommHttpClient::Answered(const engine::HttpResponse& response, const PayloadCipher* cipher, bool isEncryption,
                              Method method, const std::string& path, const std::function<void(const Reply&)>& done) {
  const char* verb = method == Method::Get ? "GET" : "POST";
  const long status = response.transportOk ? response.status : 0;
  if (method == Method::Get) {
    LogUtils::Log(LogColor::Green, "CommHttpClient", fmt::format("GET responseCode===>{0}===>{1}", path, status));
  } else {
    LogUtils::Log(LogColor::Green, "CommHttpClient", fmt::format("{0} responseCode===>{1}===>{2}", verb, path, status));
  }
  // The body of an answer with another status is not read. A session refusal is therefore
  // recognised only when it comes as an envelope with status 200.
  if (!response.transportOk || response.status != 200) {
    if (!response.transportOk) {
      LogUtils::LogWarn("CommHttpClient", verb, path, response.timedOut ? "timed out" : "failed:", response.error);
    }
    return done(Reply{false, kNetworkError, {}});
  }
  auto deliver = [done, method, verb, path](std::string text) {
    // Redaction is skipped when logging is off. Only the log gets the redacted copy; `done`
    // receives the full text.
    if (LogUtils::Enabled()) {
      const std::string shown = LogRedaction::Redact(text);
      if (method == Method::Get) {
        LogUtils::Log(LogColor::Green, "GET result===>" + path + "==>" + shown);
      } else {
        LogUtils::Log(LogColor::Green, std::string(verb) + " result===>" + path + "==>" + shown);
      }
    }
    done(Reply{true, kSuccess, std::move(text)});
  };
  if (!isEncryption) return deliver(response.body);
  cipher->Decipher(response.body, [done, verb, path, deliver](std::optional<std::string> plain, wire::CipherError why) {
    if (!plain) {
      LogUtils::LogError("CommHttpClient", verb, path, "answer not decipherable:", wire::CipherErrorName(why));
      return done(Reply{false, kParseError, {}});
    }
    deliver(std::move(*plain));
  });
}

// These are exact comparisons with the envelope's message. Any other text reaches the caller as an
// ordinary failure and starts no new login.
bool CommHttpClient::IsSessionRefusal(const std::string& message) {
  return message == "session_invalid" || message == "signature_invalid" || message == "request_expired";
}

// Reduces an answer to success, message and whether `parse` filled a value. Code 0 with data gives
// (true, "success", data), code 0 with null data gives success without data, and another code
// gives the server's message. `parse` returns an error text, empty when it succeeded; after an
// error its target may be half filled and must not be used.
CommHttpClient::Decoded CommHttpClient::Decode(Method method, const std::string& path, const std::string& text,
                                               bool needWrap, const ParseFn& parse) {
  auto fail = [&](const std::string& error) {
    if (method == Method::Get) {
      LogUtils::LogError("GET ", error);
    } else {
      engine::Log::Error("CommHttpClient " + path + ": " + error);
      LogUtils::LogError("CommHttpClient", path, error);
    }
    return Decoded{false, kParseError, false};
  };
  auto json = base::JsonParse(text);
  if (!json) return fail("answer is not JSON");
  // Without an envelope there is no code to check, so the whole document goes to `parse` and a
  // session refusal cannot be recognised.
  if (!needWrap) {
    if (auto error = parse(*json); !error.empty()) return fail(error);
    return Decoded{true, kSuccess, true};
  }
  wire::BaseModel envelope;
  if (auto error = wire::FromJson(*json, envelope); !error.empty()) return fail(error);
  // The code comes before the data, so a refusal is reported as such whatever its data holds.
  if (envelope.code != 0) {
    if (method != Method::Get) LogUtils::Log(LogColor::Yellow, "HttpCode", envelope.code);
    // The message is passed on untouched because callers compare it: Request to renew the session,
    // CommHttpManager to wait for a rewarded view.
    return Decoded{false, envelope.message, false};
  }
  if (envelope.data.is_null()) return Decoded{true, kSuccess, false};
  if (auto error = parse(envelope.data); !error.empty()) return fail(error);
  return Decoded{true, kSuccess, true};
}

void CommHttpClient::getDeviceInfo(std::string_view location, const std::function<void()>& /*action*/) {
  const std::string udd = AndroidManager::Instance()->getUdd();
  DotManager::Instance()->UserSetOnce("Shumeng_DID", udd);
  wire::UpdateUserRequest request;
  request.did = udd;
  // The callback runs only on success with data, so a failed update reports no verdict. The
  // location is copied, as the view's text may be gone by then.
  CommHttpManager::Instance()->updateUserInfo(
      request, [where = std::string(location)](const wire::CommLoginResponse& user) {
        // Any device type other than 0 counts as fake: 0 gives 0, while 1 and 2 both give 1. The
        // type itself is sent as well.
        const int fake = user.device_type != 0 ? 1 : 0;
        DotManager::Instance()->UserSetOnce("user_device_type", user.device_type);
        DotManager::Instance()->UserSetOnce("Shumeng_XuNi", fake);
        DotManager::Instance()->sendEvent("Shumeng_Fake", DottingType::Tga,
                                          {{"Fake_Result", fake}, {"Fake_Location", where}});
      });
}
