#include "app/GameApi.h"

#include <chrono>
#include <charconv>

#include <boost/asio/post.hpp>

#include "app/ApiReply.h"
#include "app/ServerLog.h"
#include "app/SessionTokens.h"
#include "base/JsonDump.h"
#include "base/JsonParse.h"
#include "net/wire/ApiPath.h"
#include "net/wire/ConfigQuery.h"
#include "net/wire/Utf8.h"

namespace server {

namespace http = boost::beast::http;

namespace {

std::string_view Header(const HttpRequest& request, std::string_view name) {
  auto it = request.find(boost::beast::string_view(name.data(), name.size()));
  if (it == request.end()) return {};
  return {it->value().data(), it->value().size()};
}

std::optional<std::int32_t> ParseInt(std::string_view text) {
  std::int32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<std::string_view> QueryParam(std::string_view query, std::string_view name) {
  while (!query.empty()) {
    std::string_view pair = query.substr(0, query.find('&'));
    query.remove_prefix(std::min(query.size(), pair.size() + 1));
    if (pair.size() > name.size() && pair.substr(0, name.size()) == name && pair[name.size()] == '=') {
      return pair.substr(name.size() + 1);
    }
  }
  return std::nullopt;
}

}  // namespace

GameApi::GameApi(const ServerConfig& config, Storage& storage, WeChatVerifier& wechat, const Clock& clock)
    : config_(config),
      clock_(clock),
      ctx_(config, storage, wechat),
      auth_(storage),
      accounts_(ctx_, auth_),
      records_(ctx_, auth_),
      configs_(ctx_),
      money_(ctx_, auth_, configs_),
      activity_(ctx_, auth_) {
  for (const auto& app : config.apps) ciphers_.emplace(app.app_id, wire::AesCbcUtil(app.key, app.iv));
  using wire::ApiPath;
  Post(ApiPath::kLogin, accounts_, &AccountService::Login);
  Post(ApiPath::kUpdateUser, accounts_, &AccountService::UpdateUser);
  Post(ApiPath::kResetUser, accounts_, &AccountService::ResetUser);
  Post(ApiPath::kSaveUserData, records_, &RecordService::SaveUserData);
  Post(ApiPath::kGetUserData, records_, &RecordService::GetUserData);
  Post(ApiPath::kSaveCache, records_, &RecordService::SaveCache);
  Post(ApiPath::kGetCache, records_, &RecordService::GetCache);
  Post(ApiPath::kServerReward, money_, &MoneyService::ServerReward);
  Post(ApiPath::kCheckAd, money_, &MoneyService::CheckAd);
  Post(ApiPath::kWithdraw, money_, &MoneyService::Withdraw);
  Post(ApiPath::kWithdrawList, money_, &MoneyService::WithdrawList);
  Post(ApiPath::kGetActivity, activity_, &ActivityService::GetActivity);
  Post(ApiPath::kSetActivity, activity_, &ActivityService::SetActivity);
  routes_.emplace(std::string(ApiPath::kServerTime),
                  Route{http::verb::get, nullptr, [this](ApiCall& call, std::string_view) { return configs_.ServerTime(call); }});
  routes_.emplace(std::string(ApiPath::kConfig),
                  Route{http::verb::get, nullptr, [this](ApiCall& call, std::string_view query) { return ServeConfig(call, query); }});
}

template <class Request, class Service>
void GameApi::Post(std::string_view path, Service& service,
                   wire::BaseModel (Service::*method)(ApiCall&, const Request&)) {
  PostEndpoint call = [&service, method](ApiCall& apiCall, const wire::Json& body) {
    Request request;
    if (!wire::FromJson(body, request).empty()) return Refuse(ApiError::BadField);
    if (request.app_id != apiCall.app->app_id) return Refuse(ApiError::AppMismatch);
    return (service.*method)(apiCall, request);
  };
  routes_.emplace(std::string(path), Route{http::verb::post, std::move(call), nullptr});
}

GameApi::~GameApi() { WaitForWrites(); }

void GameApi::WaitForWrites() {
  std::unique_lock lock(writes_mutex_);
  writes_done_.wait(lock, [this] { return writes_ == 0; });
}

HttpResponse GameApi::Handle(const HttpRequest& request) {
  const auto started = std::chrono::steady_clock::now();
  return Finish(request, Serve(request, false), started);
}

void GameApi::HandleAsync(const HttpRequest& request, boost::asio::any_io_executor executor, Respond respond) {
  const auto started = std::chrono::steady_clock::now();
  Served served = Serve(request, true);
  if (!served.write) return respond(Finish(request, served, started));
  auto write = std::move(served.write);
  {
    std::lock_guard lock(writes_mutex_);
    ++writes_;
  }
  // Runs on the store's writer after the commit; the answer is built back on the connection's
  // thread so the writer only commits.
  write([this, &request, executor, respond = std::move(respond), served = std::move(served),
         started](std::exception_ptr error) mutable {
    boost::asio::post(executor, [this, &request, respond = std::move(respond), served = std::move(served), started,
                                 error]() mutable {
      FinishWrite(error, request, served);
      respond(Finish(request, served, started));
    });
    std::lock_guard lock(writes_mutex_);
    if (--writes_ == 0) writes_done_.notify_all();
  });
}

void GameApi::FinishWrite(std::exception_ptr error, const HttpRequest& request, Served& served) {
  if (!error) return;
  std::string_view target(request.target().data(), request.target().size());
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    ServerLog::Error("{} failed: {}", target.substr(0, target.find('?')), e.what());
  } catch (...) {
    ServerLog::Error("{} failed", target.substr(0, target.find('?')));
  }
  served.answer = Refuse(ApiError::Internal);
  served.outcome = served.answer.message;
}

HttpResponse GameApi::Finish(const HttpRequest& request, const Served& served,
                             std::chrono::steady_clock::time_point started) {
  HttpResponse response = Envelope(request, served.app, served.answer, served.status);
  const auto micros =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started).count();
  // The path only: queries and bodies are enciphered client data, headers may hold tokens.
  std::string_view target(request.target().data(), request.target().size());
  ServerLog::Info("{} {} {} {} {}us", std::string_view(request.method_string().data(), request.method_string().size()),
                  target.substr(0, std::min(target.find('?'), std::size_t{200})), response.result_int(),
                  served.outcome, micros);
  return response;
}

GameApi::Served GameApi::Serve(const HttpRequest& request, bool mayDefer) {
  auto refuse = [&](const AppSettings* app, ApiError error, http::status status = http::status::ok) {
    Served served;
    served.app = app;
    served.answer = Refuse(error);
    served.status = status;
    served.outcome = std::string(Message(error));
    return served;
  };

  std::string_view target(request.target().data(), request.target().size());
  std::string_view path = target.substr(0, target.find('?'));
  std::string_view query = path.size() < target.size() ? target.substr(path.size() + 1) : std::string_view();
  if (!path.starts_with(config_.api_base_path)) return refuse(nullptr, ApiError::UnknownEndpoint, http::status::not_found);
  auto route = routes_.find(path.substr(config_.api_base_path.size()));
  if (route == routes_.end()) return refuse(nullptr, ApiError::UnknownEndpoint, http::status::not_found);
  if (request.method() != route->second.method) {
    return refuse(nullptr, ApiError::MethodNotAllowed, http::status::method_not_allowed);
  }

  auto appId = ParseInt(Header(request, wire::ApiHeader::kAppId));
  const AppSettings* app = appId ? config_.FindApp(*appId) : nullptr;
  if (!app) return refuse(nullptr, ApiError::UnknownApp);
  if (Header(request, wire::ApiHeader::kIv) != app->iv) return refuse(app, ApiError::BadIv);
  if (Header(request, wire::ApiHeader::kPackage) != app->package) return refuse(app, ApiError::BadPackage);

  ApiCall call;
  call.app = app;
  call.now = clock_.Now();
  call.day = ctx_.days.DayOf(call.now);
  call.bearer = SessionTokens::FromAuthorization(Header(request, wire::ApiHeader::kAuthorization));
  if (auto id = Header(request, wire::ApiHeader::kRequestId); !id.empty()) call.request_id = std::string(id);
  call.may_defer_write = mayDefer;

  Served served;
  served.app = app;
  try {
    served.answer = route->second.post ? ServePost(route->second, call, request) : route->second.get(call, query);
  } catch (const std::exception& e) {
    ServerLog::Error("{} failed: {}", path, e.what());
    served.answer = Refuse(ApiError::Internal);
    call.deferred_write = nullptr;
  }
  if (!served.answer.ok()) {
    served.outcome = served.answer.message;
    call.deferred_write = nullptr;  // a refusal writes nothing
  }
  served.write = std::move(call.deferred_write);
  return served;
}

wire::BaseModel GameApi::ServePost(const Route& route, ApiCall& call, const HttpRequest& request) {
  wire::CipherError why = wire::CipherError::None;
  auto plain = ciphers_.at(call.app->app_id).Decipher(request.body(), &why);
  if (!plain) return Refuse(why == wire::CipherError::NotBase64 ? ApiError::NotBase64 : ApiError::BadCipher);
  if (!wire::Utf8::IsValid(*plain)) return Refuse(ApiError::InvalidUtf8);
  auto body = base::JsonParse(*plain);
  if (!body) return Refuse(ApiError::MalformedJson);
  if (!body->is_object()) return Refuse(ApiError::BadField);
  return route.post(call, *body);
}

wire::BaseModel GameApi::ServeConfig(ApiCall& call, std::string_view query) {
  auto escaped = QueryParam(query, wire::ApiPath::kConfigQueryParam);
  if (!escaped) return Refuse(ApiError::BadQuery);
  auto cipherText = wire::ConfigQuery::Unescape(*escaped);
  if (!cipherText) return Refuse(ApiError::BadQuery);
  wire::CipherError why = wire::CipherError::None;
  auto plain = ciphers_.at(call.app->app_id).Decipher(*cipherText, &why);
  if (!plain) return Refuse(why == wire::CipherError::NotBase64 ? ApiError::NotBase64 : ApiError::BadCipher);
  if (!wire::Utf8::IsValid(*plain)) return Refuse(ApiError::InvalidUtf8);
  return configs_.GetConfig(call, *plain);
}

HttpResponse GameApi::RejectTooLarge(const HttpRequest& headers) {
  auto appId = ParseInt(Header(headers, wire::ApiHeader::kAppId));
  ServerLog::Warning("request over the body limit refused");
  return Envelope(headers, appId ? config_.FindApp(*appId) : nullptr, Refuse(ApiError::BodyTooLarge),
                  http::status::payload_too_large);
}

HttpResponse GameApi::Envelope(const HttpRequest& request, const AppSettings* app, const wire::BaseModel& model,
                               http::status status) {
  HttpResponse response{status, request.version()};
  std::string text = wire::ToText(model);
  if (app) {
    // The answer is enciphered like the request; without a known application it cannot be.
    response.body() = ciphers_.at(app->app_id).Encrypt(text);
    response.set(http::field::content_type, "text/plain; charset=utf-8");
  } else {
    response.body() = std::move(text);
    response.set(http::field::content_type, std::string(wire::ApiHeader::kContentType));
  }
  return response;
}

}  // namespace server
