#pragma once
// The game's API on top of the HTTP front: picks the application by the "app_id" header,
// checks the fixed headers, deciphers and reads the body, hands the message to its endpoint,
// and enciphers the {code, message, data} envelope of the answer.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <memory>
#include <string>
#include <string_view>

#include <boost/asio/thread_pool.hpp>

#include "app/AccountService.h"
#include "app/AdRewardCallback.h"
#include "app/ActivityService.h"
#include "app/Clock.h"
#include "app/ConfigService.h"
#include "app/MoneyService.h"
#include "app/RecordService.h"
#include "app/ServiceContext.h"
#include "app/SessionAuth.h"
#include "http/CompletionMailbox.h"
#include "http/HttpHandler.h"
#include "http/Metrics.h"
#include "net/wire/AesCbcUtil.h"

namespace server {

// Where a call runs. The network threads only run what never waits: on SQLite the record
// calls (a session found in memory or one local read; a save is handed to the writer and
// answered after its commit) and the server time. Everything that waits on the store runs on
// the store executor, the login (which may wait seconds on the WeChat check) on its own, so a
// slow WeChat host delays no other call. Both executors are bounded thread pools; their queues
// are bounded by the connection cap, as a connection has at most one request in flight.
// A call whose only wait on the store is its session lookup (a save, whose write is queued and
// answered after the commit) runs on the network thread when this process's session cache
// holds the caller's session, and on the store executor otherwise (StoreUnlessCached).
enum class CallLane { Network, Store, External, StoreUnlessCached };

// When a signed request's id is remembered in the store (which refuses an id its session used
// already, whichever server saw it first). Before the call for anything that changes state;
// after a read, so that a read served on a network thread waits on the id's commit without
// blocking that thread; in the write itself for the record save, whose one statement then
// also claims the id.
enum class IdCheck { Before, AfterRead, InWrite };

class GameApi final : public HttpHandler {
 public:
  // `metrics`, when given, counts every request; it must outlive the API.
  GameApi(const ServerConfig& config, Storage& storage, WeChatVerifier& wechat, const Clock& clock,
          Metrics* metrics = nullptr);
  // Waits for the answers of calls still running or committing.
  ~GameApi() override;

  HttpResponse Handle(const HttpRequest& request) override;
  // Runs the call on its lane and answers on the connection's thread; a record save answers
  // after its commit without holding any thread meanwhile, so every connection's save can join
  // the store's next group commit.
  void HandleAsync(const HttpRequest& request, boost::asio::any_io_executor executor, Respond respond) override;
  // Returns once no call is running or waiting for its commit; the HTTP front must be stopped first.
  void WaitForWrites();
  HttpResponse RejectTooLarge(const HttpRequest& headers) override;

  // Threads of each executor: `http.blocking_threads`, or one per network thread (at least 4)
  // on SQLite, four per network thread (at least 16) on PostgreSQL.
  static int BlockingThreads(const ServerConfig& config);
  // Calls queued on or running on an executor (for the metrics).
  std::size_t queued_calls() const { return queued_.load(std::memory_order_relaxed); }

 private:
  using PostEndpoint = std::function<wire::BaseModel(ApiCall&, const wire::Json&)>;  // the deciphered body
  using GetEndpoint = std::function<wire::BaseModel(ApiCall&, std::string_view)>;    // the query
  struct Route {
    boost::beast::http::verb method;
    PostEndpoint post;
    GetEndpoint get;
    CallLane lane = CallLane::Store;
    Metrics::Endpoint* stats = nullptr;
    IdCheck id_check = IdCheck::Before;
  };

  // `Request` is the message read from the body, const unless the method takes its fields
  // (a saved record moves on to the store instead of being copied).
  template <class Request, class Service>
  void Post(std::string_view path, Service& service, wire::BaseModel (Service::*method)(ApiCall&, Request&),
            CallLane lane = CallLane::Store, IdCheck idCheck = IdCheck::Before);
  void AddRoute(std::string_view path, Route route);
  const Route* FindRoute(const HttpRequest& request) const;
  // The lane a call of `route` takes now (StoreUnlessCached decided). Deciding it may hash the
  // request's session token; the hash is left in `tokenHash` for the call, which needs it again.
  CallLane LaneOf(const Route& route, const HttpRequest& request, std::string& tokenHash);
  // Serves on the current thread and answers: at once on a network thread, else posted to it.
  void Dispatch(const HttpRequest& request, boost::asio::any_io_executor executor, Respond respond,
                std::chrono::steady_clock::time_point started, bool onNetworkThread, std::string tokenHash);
  void BeginCall();
  void EndCall();

  // What a request comes to before its answer is enciphered.
  struct Served {
    const AppSettings* app = nullptr;
    wire::BaseModel answer;
    boost::beast::http::status status = boost::beast::http::status::ok;
    std::string outcome = "success";  // the identifier written to the log line
    Metrics::Endpoint* stats = nullptr;  // the endpoint's counters, when known
    std::function<void(Storage::WriteDone)> write;  // a commit the answer waits for
  };

  // A save's answer from its commit until it is sent: made on the connection's thread, marked
  // committed on the store's writer, then built, sent and freed back on the connection's thread.
  class CommittedAnswer final : public CompletionMailbox::Delivery {
   public:
    CommittedAnswer(GameApi& api, const HttpRequest& request, boost::asio::any_io_executor executor, Respond respond,
                    Served served, std::chrono::steady_clock::time_point started);
    // On the writer: hands the answer to the connection's thread.
    void Committed(std::exception_ptr error);
    void Run() override;

   private:
    GameApi& api_;
    const HttpRequest& request_;
    boost::asio::any_io_executor executor_;
    CompletionMailbox& mailbox_;
    Respond respond_;
    Served served_;
    std::chrono::steady_clock::time_point started_;
    std::exception_ptr error_;
  };

  // `tokenHash` is the hash of the request's session token when the caller has it already
  // (empty: Serve hashes the token itself, if there is one).
  Served Serve(const HttpRequest& request, bool mayDefer, std::string tokenHash = {});
  // The enciphered answer, logged with the time since `started`.
  HttpResponse Finish(const HttpRequest& request, const Served& served, std::chrono::steady_clock::time_point started);
  void FinishWrite(std::exception_ptr error, const HttpRequest& request, Served& served);
  // Remembers the id of a signed request that is not keyed by its own storage (money requests
  // are): before the call, after it, or left to the call's write, as the route says.
  void RememberIdBefore(const Route& route, ApiCall& call);
  void RememberIdAfter(const Route& route, ApiCall& call, wire::BaseModel& answer);
  wire::BaseModel ServePost(const Route& route, ApiCall& call, const HttpRequest& request);
  wire::BaseModel ServeConfig(ApiCall& call, std::string_view query);
  // Checks the signature, time and request id of a request presenting a session (its token's
  // hash `tokenHash`) and keeps the session in `call`; the refusal otherwise.
  std::optional<ApiError> CheckSigned(ApiCall& call, const HttpRequest& request, std::string_view route,
                                      std::string_view query, std::string tokenHash);
  HttpResponse Envelope(const HttpRequest& request, const AppSettings* app, const wire::BaseModel& model,
                        boost::beast::http::status status = boost::beast::http::status::ok);

  const ServerConfig& config_;
  const Clock& clock_;
  ServiceContext ctx_;
  SessionAuth auth_;
  AccountService accounts_;
  RecordService records_;
  ConfigService configs_;
  MoneyService money_;
  ActivityService activity_;
  AdRewardCallback adRewards_;  // the ad network's signed callback, outside the enciphered API
  std::map<std::string, Route, std::less<>> routes_;
  std::map<std::int32_t, wire::AesCbcUtil> ciphers_;
  Metrics* metrics_;
  Metrics::Endpoint* unknown_stats_ = nullptr;  // every path that is no endpoint
  bool network_lane_ = false;  // the store answers reads without a round trip (SQLite)
  std::mutex writes_mutex_;
  std::condition_variable writes_done_;
  std::atomic<std::size_t> writes_{0};  // calls running on an executor or waiting for their commit
  std::atomic<std::size_t> queued_{0};
  boost::asio::thread_pool store_pool_;
  boost::asio::thread_pool external_pool_;
};

}  // namespace server
