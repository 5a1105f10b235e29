#pragma once
// The game's API on top of the HTTP front: picks the application by the "app_id" header,
// checks the fixed headers, deciphers and reads the body, hands the message to its endpoint,
// and enciphers the {code, message, data} envelope of the answer.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <memory>
#include <string>
#include <string_view>

#include "app/AccountService.h"
#include "app/ActivityService.h"
#include "app/Clock.h"
#include "app/ConfigService.h"
#include "app/MoneyService.h"
#include "app/RecordService.h"
#include "app/ServiceContext.h"
#include "app/SessionAuth.h"
#include "http/HttpHandler.h"
#include "net/wire/AesCbcUtil.h"

namespace server {

class GameApi final : public HttpHandler {
 public:
  GameApi(const ServerConfig& config, Storage& storage, WeChatVerifier& wechat, const Clock& clock);
  // Waits for the answers of saves still being committed.
  ~GameApi() override;

  HttpResponse Handle(const HttpRequest& request) override;
  // A record save answers after its commit without holding the server thread meanwhile, so
  // every connection's save can join the store's next group commit.
  void HandleAsync(const HttpRequest& request, boost::asio::any_io_executor executor, Respond respond) override;
  // Returns once no save is waiting for its commit; the HTTP front must be stopped first.
  void WaitForWrites();
  HttpResponse RejectTooLarge(const HttpRequest& headers) override;

 private:
  using PostEndpoint = std::function<wire::BaseModel(ApiCall&, const wire::Json&)>;  // the deciphered body
  using GetEndpoint = std::function<wire::BaseModel(ApiCall&, std::string_view)>;    // the query
  struct Route {
    boost::beast::http::verb method;
    PostEndpoint post;
    GetEndpoint get;
  };

  template <class Request, class Service>
  void Post(std::string_view path, Service& service, wire::BaseModel (Service::*method)(ApiCall&, const Request&));

  // What a request comes to before its answer is enciphered.
  struct Served {
    const AppSettings* app = nullptr;
    wire::BaseModel answer;
    boost::beast::http::status status = boost::beast::http::status::ok;
    std::string outcome = "success";  // the identifier written to the log line
    std::function<void(Storage::WriteDone)> write;  // a commit the answer waits for
  };

  Served Serve(const HttpRequest& request, bool mayDefer);
  // The enciphered answer, logged with the time since `started`.
  HttpResponse Finish(const HttpRequest& request, const Served& served, std::chrono::steady_clock::time_point started);
  void FinishWrite(std::exception_ptr error, const HttpRequest& request, Served& served);
  wire::BaseModel ServePost(const Route& route, ApiCall& call, const HttpRequest& request);
  wire::BaseModel ServeConfig(ApiCall& call, std::string_view query);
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
  std::map<std::string, Route, std::less<>> routes_;
  std::map<std::int32_t, wire::AesCbcUtil> ciphers_;
  std::mutex writes_mutex_;
  std::condition_variable writes_done_;
  std::size_t writes_ = 0;  // saves waiting for their commit
};

}  // namespace server
