/*
 * Carries a game request from HTTP to its endpoint and back. The constructor fills the route
 * table; HandleAsync picks a thread for the call, Serve checks the request and runs the endpoint,
 * and Finish enciphers, counts and logs the answer. An endpoint may leave its last write in the
 * call, in which case Dispatch hands it to the store and a CommittedAnswer sends the reply after
 * the commit. writes_ counts pool calls and pending writes, so each BeginCall needs one EndCall
 * before destruction can go on. Handle is the blocking way through the same Serve and Finish.
 */
#include "app/GameApi.h"

#include <algorithm>
#include <chrono>
#include <charconv>
#include <type_traits>
#include <utility>

#include <boost/asio/post.hpp>

#include "app/ApiReply.h"
#include "app/ServerLog.h"
#include "app/SessionTokens.h"
#include "base/JsonDump.h"
#include "base/JsonParse.h"
#include "net/wire/ApiPath.h"
#include "net/wire/ConfigQuery.h"
#include "net/wire/RequestSignature.h"
#include "net/wire/Utf8.h"

namespace server {

namespace http = boost::beast::http;

namespace {

// The view points into the request and lives only as long as it does. A missing header and an
// empty one both give an empty view, so callers cannot tell them apart.
std::string_view Header(const HttpRequest& request, std::string_view name) {
  auto it = request.find(boost::beast::string_view(name.data(), name.size()));
  if (it == request.end()) return {};
  return {it->value().data(), it->value().size()};
}

std::optional<std::int32_t> ParseInt(std::string_view text) {
  std::int32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so the end is compared too: "12x" is
  // refused, as are an empty text, "+5" and a number beyond 32 bits.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<std::string_view> QueryParam(std::string_view query, std::string_view name) {
  while (!query.empty()) {
    std::string_view pair = query.substr(0, query.find('&'));
    query.remove_prefix(std::min(query.size(), pair.size() + 1));
    // The size test comes first so that the index after the name stays inside the pair. Looking
    // for "en", "env=1" fails on the "v", while "en=" matches with an empty value. The first match
    // wins and is returned still escaped.
    if (pair.size() > name.size() && pair.substr(0, name.size()) == name && pair[name.size()] == '=') {
      return pair.substr(name.size() + 1);
    }
  }
  return std::nullopt;
}

}  // namespace

int GameApi::BlockingThreads(const ServerConfig& config) {
  if (config.http.blocking_threads > 0) return config.http.blocking_threads;
  // For 2 network threads the rules below give 16 on PostgreSQL and 4 on SQLite; for 8 they give
  // 32 and 8. The store pool and the external pool each get this many.
  const int network = NetworkThreads(config);
  // A PostgreSQL call waits for a round trip and its commit for the WAL flush; more calls in
  // flight let the database flush many commits at once. SQLite calls are local and short.
  if (!config.database.starts_with("sqlite:")) return std::max(16, 4 * network);
  return std::max(4, network);
}

GameApi::GameApi(const ServerConfig& config, Storage& storage, WeChatVerifier& wechat, const Clock& clock,
                 Metrics* metrics)
    : config_(config),
      clock_(clock),
      ctx_(config, storage, wechat),
      auth_(storage),
      accounts_(ctx_, auth_),
      records_(ctx_, auth_),
      configs_(ctx_),
      money_(ctx_, auth_, configs_),
      activity_(ctx_, auth_),
      adRewards_(config.ad_rewards, storage, clock),
      metrics_(metrics),
      network_lane_(config.database.starts_with("sqlite:")),
      store_pool_(static_cast<std::size_t>(BlockingThreads(config))),
      external_pool_(static_cast<std::size_t>(BlockingThreads(config))) {
  // Requests whose path names no endpoint are counted here.
  if (metrics_) unknown_stats_ = &metrics_->endpoint("unknown");
  // One cipher per configured application, so the later at() lookups with a configured application
  // find their entry.
  for (const auto& app : config.apps) ciphers_.emplace(app.app_id, wire::AesCbcUtil(app.key, app.iv));
  using wire::ApiPath;
  // The login may wait on the WeChat check (a bind).
  Post(ApiPath::kLogin, accounts_, &AccountService::Login, CallLane::External);
  Post(ApiPath::kUpdateUser, accounts_, &AccountService::UpdateUser);
  Post(ApiPath::kResetUser, accounts_, &AccountService::ResetUser);
  // On SQLite these reads stay on the connection's thread; on another database they go to the
  // store pool.
  const CallLane records = network_lane_ ? CallLane::Network : CallLane::Store;
  // A save queues its write; on PostgreSQL only a session lookup may wait on the store.
  Post(ApiPath::kSaveUserData, records_, &RecordService::SaveUserData,
       network_lane_ ? CallLane::Network : CallLane::StoreUnlessCached, IdCheck::InWrite);
  Post(ApiPath::kGetUserData, records_, &RecordService::GetUserData, records, IdCheck::AfterRead);
  Post(ApiPath::kSaveCache, records_, &RecordService::SaveCache);
  Post(ApiPath::kGetCache, records_, &RecordService::GetCache);
  Post(ApiPath::kServerReward, money_, &MoneyService::ServerReward);
  Post(ApiPath::kCheckAd, money_, &MoneyService::CheckAd);
  Post(ApiPath::kWithdraw, money_, &MoneyService::Withdraw);
  Post(ApiPath::kWithdrawList, money_, &MoneyService::WithdrawList);
  Post(ApiPath::kGetActivity, activity_, &ActivityService::GetActivity);
  Post(ApiPath::kSetActivity, activity_, &ActivityService::SetActivity);
  // A route has either a post or a get function; Serve takes get when post is null. The stats
  // pointer is left null for AddRoute to fill.
  AddRoute(ApiPath::kServerTime, Route{http::verb::get, nullptr,
                                       [this](ApiCall& call, std::string_view) { return configs_.ServerTime(call); },
                                       CallLane::Network, nullptr, IdCheck::AfterRead});
  AddRoute(ApiPath::kConfig, Route{http::verb::get, nullptr,
                                   [this](ApiCall& call, std::string_view query) { return ServeConfig(call, query); },
                                   CallLane::Store});
}

// Request threads read routes_ without a lock, so routes have to be added before the first
// request. A second route for the same path is ignored, since emplace keeps the first.
void GameApi::AddRoute(std::string_view path, Route route) {
  if (metrics_) route.stats = &metrics_->endpoint(path);
  routes_.emplace(std::string(path), std::move(route));
}

// Wraps a service method as a route: the JSON body is turned into the method's Request type,
// checked against the application of the headers and passed on with the call. The service is
// captured by reference and has to outlive the route.
template <class Request, class Service>
void GameApi::Post(std::string_view path, Service& service,
                   wire::BaseModel (Service::*method)(ApiCall&, Request&), CallLane lane, IdCheck idCheck) {
  PostEndpoint call = [&service, method](ApiCall& apiCall, const wire::Json& body) {
    std::remove_const_t<Request> request;
    if (!wire::FromJson(body, request).empty()) return Refuse(ApiError::BadField);
    if (request.app_id != apiCall.app->app_id) return Refuse(ApiError::AppMismatch);
    return (service.*method)(apiCall, request);
  };
  AddRoute(path, Route{http::verb::post, std::move(call), nullptr, lane, nullptr, idCheck});
}

GameApi::~GameApi() {
  // Queued calls and writes still use this object and its services, so they have to finish before
  // the members go. The pools are joined only after that.
  WaitForWrites();
  store_pool_.join();
  external_pool_.join();
}

void GameApi::WaitForWrites() {
  std::unique_lock lock(writes_mutex_);
  writes_done_.wait(lock, [this] { return writes_.load(std::memory_order_acquire) == 0; });
}

HttpResponse GameApi::Handle(const HttpRequest& request) {
  // Tested before the routes: the callback has a path, checks and plain answers of its own, and
  // does not go through the application headers or the cipher.
  if (adRewards_.Matches(request)) return adRewards_.Handle(request);
  const auto started = std::chrono::steady_clock::now();
  // The false forbids deferred writes: nothing here would run one, so the endpoint has to commit
  // before it answers.
  return Finish(request, Serve(request, false), started);
}

// Serves only to choose a lane: method and headers are left to Serve, which looks the route up
// again. Under a base path of "/api/", "/api/x?y=1" is looked up as "x".
const GameApi::Route* GameApi::FindRoute(const HttpRequest& request) const {
  std::string_view target(request.target().data(), request.target().size());
  std::string_view path = target.substr(0, target.find('?'));
  if (!path.starts_with(config_.api_base_path)) return nullptr;
  auto route = routes_.find(path.substr(config_.api_base_path.size()));
  return route == routes_.end() ? nullptr : &route->second;
}

// For a StoreUnlessCached route the bearer's session decides: one in the cache needs no wait and
// keeps the call on the connection's thread. tokenHash is filled on the way, so that Serve need
// not hash the token a second time.
CallLane GameApi::LaneOf(const Route& route, const HttpRequest& request, std::string& tokenHash) {
  if (route.lane != CallLane::StoreUnlessCached) return route.lane;
  const auto bearer = SessionTokens::FromAuthorization(Header(request, wire::ApiHeader::kAuthorization));
  if (!bearer) return CallLane::Store;
  tokenHash = SessionTokenHash(*bearer);
  return ctx_.storage.CachedSession(tokenHash, clock_.Now()) ? CallLane::Network : CallLane::Store;
}

// Called before the work is handed over. Counting inside the task instead would let WaitForWrites
// see zero while the task is still queued.
void GameApi::BeginCall() { writes_.fetch_add(1, std::memory_order_relaxed); }

void GameApi::EndCall() {
  // Counted without the lock (every save passes here); only the last call takes it, after the
  // count reached zero, so a waiter either sees zero or is woken.
  if (writes_.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  std::lock_guard lock(writes_mutex_);
  writes_done_.notify_all();
}

// Answers through respond, which runs on the connection's thread. The pool tasks hold the request
// by reference, so the caller has to keep it alive until respond has been called.
void GameApi::HandleAsync(const HttpRequest& request, boost::asio::any_io_executor executor, Respond respond) {
  if (adRewards_.Matches(request)) {
    // The callback writes to the store: it runs on the store's lane, its answer goes back to
    // the connection's thread.
    BeginCall();
    boost::asio::post(store_pool_, [this, &request, executor, respond = std::move(respond)]() mutable {
      HttpResponse response = adRewards_.Handle(request);
      boost::asio::post(executor, [respond = std::move(respond), response = std::move(response)]() mutable {
        respond(std::move(response));
      });
      EndCall();
    });
    return;
  }
  // Taken before queueing, so the logged time includes the wait for a pool thread.
  const auto started = std::chrono::steady_clock::now();
  const Route* route = FindRoute(request);
  // A refusal without a route waits on nothing.
  std::string tokenHash;
  // With inline_calls set, a routed call runs on the connection's thread whatever its lane.
  const CallLane lane = route && !config_.http.inline_calls ? LaneOf(*route, request, tokenHash) : CallLane::Network;
  if (lane == CallLane::Network) {
    return Dispatch(request, executor, std::move(respond), started, true, std::move(tokenHash));
  }
  BeginCall();
  queued_.fetch_add(1, std::memory_order_relaxed);
  boost::asio::post(lane == CallLane::External ? external_pool_ : store_pool_,
                    [this, &request, executor, respond = std::move(respond), started,
                     tokenHash = std::move(tokenHash)]() mutable {
                      // queued_ holds the calls waiting for a thread, not those running.
                      queued_.fetch_sub(1, std::memory_order_relaxed);
                      try {
                        Dispatch(request, executor, std::move(respond), started, false, std::move(tokenHash));
                      } catch (...) {
                        // Serve answers every failure itself; nothing may escape into the pool.
                      }
                      EndCall();
                    });
}

// Runs the call and sends its answer, or hands the answer on when a write is still due. On the
// connection's thread respond is called straight away; from a pool thread it is posted there.
void GameApi::Dispatch(const HttpRequest& request, boost::asio::any_io_executor executor, Respond respond,
                       std::chrono::steady_clock::time_point started, bool onNetworkThread, std::string tokenHash) {
  Served served = Serve(request, true, std::move(tokenHash));
  if (!served.write) {
    HttpResponse response = Finish(request, served, started);
    if (onNetworkThread) return respond(std::move(response));
    boost::asio::post(executor, [respond = std::move(respond), response = std::move(response)]() mutable {
      respond(std::move(response));
    });
    return;
  }
  // Taken out before served moves into the answer below.
  auto write = std::move(served.write);
  // A count for the write alone: the one a pool task holds ends soon after this function returns,
  // which may be before the commit.
  BeginCall();
  // The store's writer only marks the answer committed; it is built, sent and freed on the
  // connection's thread, which the mailbox wakes once for all the answers of a group commit.
  auto* answer = new CommittedAnswer(*this, request, std::move(executor), std::move(respond), std::move(served), started);
  write([answer](std::exception_ptr error) { answer->Committed(std::move(error)); });
}

// The mailbox is looked up from the member, as the parameter has already been moved from;
// executor_ therefore has to be declared before mailbox_.
GameApi::CommittedAnswer::CommittedAnswer(GameApi& api, const HttpRequest& request,
                                          boost::asio::any_io_executor executor, Respond respond, Served served,
                                          std::chrono::steady_clock::time_point started)
    : api_(api),
      request_(request),
      executor_(std::move(executor)),
      mailbox_(CompletionMailbox::Of(executor_)),
      respond_(std::move(respond)),
      served_(std::move(served)),
      started_(started) {}

// Called once the commit or its failure is known; it only keeps the error for Run and passes the
// answer on.
void GameApi::CommittedAnswer::Committed(std::exception_ptr error) {
  error_ = std::move(error);
  // Once delivered, the connection's thread may run and free this at any moment: nothing of
  // it is used after Deliver.
  GameApi& api = api_;
  const boost::asio::any_io_executor executor = executor_;
  mailbox_.Deliver(this, executor);
  // Comes last, so that destruction waits until the answer is in the mailbox.
  api.EndCall();
}

void GameApi::CommittedAnswer::Run() {
  // A failed write first replaces the answer, since Finish enciphers and logs whatever served then
  // holds.
  api_.FinishWrite(error_, request_, served_);
  respond_(api_.Finish(request_, served_, started_));
}

// Turns a failed commit into a refusal; with no error the prepared answer stays. A reused request
// id is a replay, anything else an internal error whose text goes to the log and not to the
// client.
void GameApi::FinishWrite(std::exception_ptr error, const HttpRequest& request, Served& served) {
  if (!error) return;
  std::string_view target(request.target().data(), request.target().size());
  try {
    std::rethrow_exception(error);
  } catch (const RequestIdUsed&) {
    ServerLog::Warning("{} refused: request id used again", target.substr(0, target.find('?')));
    served.answer = Refuse(ApiError::RequestReplayed);
    served.outcome = served.answer.message;
    return;
  } catch (const std::exception& e) {
    ServerLog::Error("{} failed: {}", target.substr(0, target.find('?')), e.what());
  } catch (...) {
    ServerLog::Error("{} failed", target.substr(0, target.find('?')));
  }
  served.answer = Refuse(ApiError::Internal);
  served.outcome = served.answer.message;
}

// Builds the response and accounts for it. Refusals often travel with HTTP 200, so errors are
// counted by outcome as well as by status.
HttpResponse GameApi::Finish(const HttpRequest& request, const Served& served,
                             std::chrono::steady_clock::time_point started) {
  HttpResponse response = Envelope(request, served.app, served.answer, served.status);
  const auto micros =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started).count();
  // Durations are passed on in seconds: 2500 microseconds become 0.0025. A request that matched no
  // endpoint goes to unknown_stats_.
  if (metrics_) {
    (served.stats ? served.stats : unknown_stats_)->Count(response.result_int(), static_cast<double>(micros) / 1e6);
    if (served.outcome != "success") metrics_->CountError(served.outcome);
  }
  // The path only: queries and bodies are enciphered client data, headers may hold tokens.
  std::string_view target(request.target().data(), request.target().size());
  if (!ServerLog::Wants(ServerLog::Level::Info)) return response;
  const std::string_view method(request.method_string().data(), request.method_string().size());
  // Cut to 200 bytes at most; without a "?" find gives npos, and min turns that into 200.
  const std::string_view path = target.substr(0, std::min(target.find('?'), std::size_t{200}));
  // Every request logs a line: its texts are written into buffers the thread keeps.
  thread_local std::string fields;
  thread_local std::string text;
  // Replaces the text of the thread's previous request, as clear does for the other buffer below.
  fields.assign("\"event\":\"request\",\"method\":");
  ServerLog::AppendJsonString(fields, method);
  fields += ",\"path\":";
  ServerLog::AppendJsonString(fields, path);
  fmt::format_to(std::back_inserter(fields), ",\"status\":{},\"outcome\":", response.result_int());
  ServerLog::AppendJsonString(fields, served.outcome);
  fmt::format_to(std::back_inserter(fields), ",\"micros\":{}", micros);
  text.clear();
  fmt::format_to(std::back_inserter(text), "{} {} {} {} {}us", method, path, response.result_int(), served.outcome,
                 micros);
  ServerLog::Write(ServerLog::Level::Info, text, fields);
  return response;
}

// Works through the request in order: path, method, application headers, session and signature,
// then the body or query and the endpoint itself. The first failed check ends it with a refusal. A
// deferred write comes back in the result and has not run yet.
GameApi::Served GameApi::Serve(const HttpRequest& request, bool mayDefer, std::string tokenHash) {
  Metrics::Endpoint* stats = nullptr;  // known once the path names an endpoint
  // Captures stats by reference, so refusals made after the route is found are counted for that
  // endpoint.
  auto refuse = [&](const AppSettings* app, ApiError error, http::status status = http::status::ok) {
    Served served;
    served.stats = stats;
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
  stats = route->second.stats;
  if (request.method() != route->second.method) {
    return refuse(nullptr, ApiError::MethodNotAllowed, http::status::method_not_allowed);
  }

  auto appId = ParseInt(Header(request, wire::ApiHeader::kAppId));
  const AppSettings* app = appId ? config_.FindApp(*appId) : nullptr;
  // Up to here no application is known, so the refusal goes out in plain JSON; later ones are
  // enciphered.
  if (!app) return refuse(nullptr, ApiError::UnknownApp);
  if (Header(request, wire::ApiHeader::kIv) != app->iv) return refuse(app, ApiError::BadIv);
  if (Header(request, wire::ApiHeader::kPackage) != app->package) return refuse(app, ApiError::BadPackage);

  ApiCall call;
  call.app = app;
  // Read once, so that session lookup, signature window and server day agree on the time.
  call.now = clock_.Now();
  call.day = ctx_.days.DayOf(call.now);
  call.bearer = SessionTokens::FromAuthorization(Header(request, wire::ApiHeader::kAuthorization));
  if (auto id = Header(request, wire::ApiHeader::kRequestId); !id.empty()) call.request_id = std::string(id);
  call.peer_address = std::string(Header(request, kPeerAddressField));
  call.may_defer_write = mayDefer;
  // A call without a token skips this block and reaches the endpoint with no session set.
  if (call.bearer) {
    std::optional<ApiError> refusal;
    try {
      if (tokenHash.empty()) tokenHash = SessionTokenHash(*call.bearer);
      refusal = CheckSigned(call, request, route->first, query, std::move(tokenHash));
      // An id is in the call only after CheckSigned has set the session, so the handler below can
      // read its user id.
      if (!refusal) RememberIdBefore(route->second, call);
    } catch (const RequestIdUsed&) {
      ServerLog::Warning("{} refused: request id used again (account {})", path, call.session->user_id);
      refusal = ApiError::RequestReplayed;
    } catch (const std::exception& e) {
      ServerLog::Error("{} failed: {}", path, e.what());
      refusal = ApiError::Internal;
    }
    if (refusal) return refuse(app, *refusal);
  }

  Served served;
  served.app = app;
  served.stats = stats;
  try {
    served.answer = route->second.post ? ServePost(route->second, call, request) : route->second.get(call, query);
    // Inside the same try, because writing the id can throw RequestIdUsed as well.
    RememberIdAfter(route->second, call, served.answer);
  } catch (const RequestIdUsed&) {
    ServerLog::Warning("{} refused: request id used again (account {})", path, call.session->user_id);
    served.answer = Refuse(ApiError::RequestReplayed);
    call.deferred_write = nullptr;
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

// Returns none when the request may go on, else the refusal. On the way it sets call.session and,
// for a request whose id has to be remembered, call.request_id_use; storing that id is left to the
// steps that follow.
std::optional<ApiError> GameApi::CheckSigned(ApiCall& call, const HttpRequest& request, std::string_view route,
                                             std::string_view query, std::string tokenHash) {
  auto session = ctx_.storage.FindLiveSession(tokenHash, call.now);
  // Sessions opened before request signing have no key: their client logs in again.
  if (!session || session->sign_key.empty() || session->app_id != call.app->app_id) return ApiError::SessionInvalid;
  call.session = session;
  const auto signature = Header(request, wire::ApiHeader::kSignature);
  // With signing optional an unsigned request passes and its id is not remembered; one that does
  // carry a signature is still checked in full.
  if (!ctx_.config.signing.required && signature.empty()) return std::nullopt;

  const auto stamp = Header(request, wire::ApiHeader::kTimestamp);
  std::int64_t timestamp = 0;
  auto [end, ec] = std::from_chars(stamp.data(), stamp.data() + stamp.size(), timestamp);
  if (stamp.empty() || ec != std::errc() || end != stamp.data() + stamp.size()) return ApiError::SignatureInvalid;
  if (!call.request_id || call.request_id->size() > 64) return ApiError::MissingRequestId;
  // The client has to sign the same bytes: the route without the base path, and "?" only when a
  // query follows. The body is signed as received, still enciphered.
  std::string signedPath(route);
  if (!query.empty()) signedPath.append("?").append(query);
  const std::string expected =
      wire::RequestSignature::Sign(session->sign_key, std::string_view(request.method_string().data(), request.method_string().size()),
                                   signedPath, timestamp, *call.request_id, request.body());
  if (!wire::RequestSignature::Matches(expected, signature)) {
    ServerLog::Warning("{} refused: signature does not match (account {})", route, session->user_id);
    return ApiError::SignatureInvalid;
  }
  const std::int64_t window = ctx_.config.signing.window_seconds;
  // Both edges pass: with a window of 300 and now at 1000, 700 and 1300 are accepted, 699 and 1301
  // are not.
  if (timestamp < call.now - window || timestamp > call.now + window) {
    ServerLog::Warning("{} refused: request time {} outside the window (account {})", route, timestamp,
                       session->user_id);
    return ApiError::RequestExpired;
  }
  // A keyed money request sent again gets its first answer from the store instead; the id of
  // any other is remembered in the store, where every server on it finds it.
  const bool keyed = route == wire::ApiPath::kServerReward || route == wire::ApiPath::kWithdraw;
  if (!keyed) call.request_id_use = RequestIdUse{std::move(tokenHash), *call.request_id, timestamp};
  return std::nullopt;
}

// Claims the id before the endpoint runs, so that a repeated request is stopped by RequestIdUsed
// without reaching it. The exchange empties the field, which keeps later steps from storing the id
// again.
void GameApi::RememberIdBefore(const Route& route, ApiCall& call) {
  if (!call.request_id_use || route.id_check != IdCheck::Before) return;
  ctx_.storage.RememberRequestId(*std::exchange(call.request_id_use, std::nullopt));
}

// A refused call does not use up its id here, so the client can send the same request again.
// Without deferral the id is written at once, and a repeated one throws into Serve's handler.
void GameApi::RememberIdAfter(const Route& route, ApiCall& call, wire::BaseModel& answer) {
  if (!call.request_id_use || route.id_check != IdCheck::AfterRead || !answer.ok()) return;
  RequestIdUse id = *std::exchange(call.request_id_use, std::nullopt);
  if (!call.may_defer_write) return ctx_.storage.RememberRequestId(id);
  // The read's answer goes out once the id is committed, or becomes the refusal.
  call.deferred_write = [&storage = ctx_.storage, id = std::move(id)](Storage::WriteDone done) mutable {
    storage.RememberRequestIdAsync(std::move(id), std::move(done));
  };
}

// Each layer is checked before the next is opened: cipher, UTF-8, JSON, then that the top level is
// an object. Only then does the route's function see it.
wire::BaseModel GameApi::ServePost(const Route& route, ApiCall& call, const HttpRequest& request) {
  wire::CipherError why = wire::CipherError::None;
  // Every request's plain text goes into the thread's one string (the tree below copies out
  // what it keeps); a body is at most the body limit, so the string stays that small.
  thread_local std::string plain;
  if (!ciphers_.at(call.app->app_id).DecipherInto(request.body(), plain, &why)) {
    return Refuse(why == wire::CipherError::NotBase64 ? ApiError::NotBase64 : ApiError::BadCipher);
  }
  if (!wire::Utf8::IsValid(plain)) return Refuse(ApiError::InvalidUtf8);
  auto body = base::JsonParse(plain);
  if (!body) return Refuse(ApiError::MalformedJson);
  if (!body->is_object()) return Refuse(ApiError::BadField);
  return route.post(call, *body);
}

// The GET counterpart of ServePost: the enciphered text comes from one query parameter, is
// unescaped, deciphered and checked as UTF-8, and is then a plain query for GetConfig.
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

// Works from the headers alone. The application header is enough to pick the cipher; iv and
// package are not compared.
HttpResponse GameApi::RejectTooLarge(const HttpRequest& headers) {
  auto appId = ParseInt(Header(headers, wire::ApiHeader::kAppId));
  ServerLog::Warning("request over the body limit refused");
  return Envelope(headers, appId ? config_.FindApp(*appId) : nullptr, Refuse(ApiError::BodyTooLarge),
                  http::status::payload_too_large);
}

// The content type differs with the form of the body: text/plain when it is enciphered, the type
// from ApiHeader when it is bare JSON.
HttpResponse GameApi::Envelope(const HttpRequest& request, const AppSettings* app, const wire::BaseModel& model,
                               http::status status) {
  HttpResponse response{status, request.version()};
  std::string text = ReplyText(model);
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
