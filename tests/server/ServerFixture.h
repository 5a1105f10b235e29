#pragma once
// Starts a game server in-process on 127.0.0.1:0 with a fresh store (a SQLite file in a
// temporary folder, or the PostgreSQL of SNACK_TEST_PG_URL), a manual clock and a stand-in
// for the WeChat API, and logs accounts in.

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "TestClient.h"
#include "app/ApiError.h"
#include "app/Clock.h"
#include "app/GameServer.h"
#include "app/ServerLog.h"
#include "http/HttpServer.h"
#include "net/wire/ApiPath.h"
#include "net/wire/CommLoginRequest.h"
#include "net/wire/CommLoginResponse.h"

namespace servertest {

// Answers "sns/userinfo": a known token for its open id gets a profile, anything else an
// error code, as the WeChat API does. `gate`, when set, runs before answering.
class WeChatStandIn final : public server::HttpHandler {
 public:
  std::function<void()> gate;
  std::atomic<int> calls{0};

  server::HttpResponse Handle(const server::HttpRequest& request) override {
    ++calls;
    if (gate) gate();
    std::string target(request.target());
    server::HttpResponse response{boost::beast::http::status::ok, request.version()};
    const bool known = target.find("/sns/userinfo?access_token=good-token&openid=o-") == 0;
    if (known) {
      std::string openid = target.substr(target.find("openid=") + 7);
      response.body() = R"({"openid":")" + openid +
                        R"(","nickname":"小吃摊主","headimgurl":"http://img.example/a.png","unionid":"u-)" + openid + "\"}";
    } else {
      response.body() = R"({"errcode":40001,"errmsg":"invalid credential"})";
    }
    return response;
  }
  server::HttpResponse RejectTooLarge(const server::HttpRequest& request) override { return Handle(request); }
};

inline std::string SourceFile(const char* relative) { return std::string(SNACK_SOURCE_DIR) + "/" + relative; }

class ServerFixture : public testing::Test {
 protected:
  static constexpr std::int64_t kStart = 1766455200;  // 2025-12-23 10:00 in UTC+8

  void SetUp() override {
    server::ServerLog::SetQuiet(true);
    wechatServer_ = std::make_unique<server::HttpServer>(server::HttpServerOptions{.host = "127.0.0.1", .threads = 1}, wechat_);
    wechatServer_->Start();

    config_ = server::ServerConfig::Load(SourceFile("config/server.json"));
    config_.listen = "127.0.0.1:0";
    config_.http.threads = 2;
    config_.wechat_api_host = "http://127.0.0.1:" + std::to_string(wechatServer_->port()) + "/";
    // Tests share one PostgreSQL database, each server on a clock of its own: a sweep at a clock
    // that a test moved days ahead would delete the sessions of tests running beside it. Tests of
    // housekeeping sweep with RunOnce.
    config_.admin.housekeeping_interval_seconds = 0;
    if (const char* pg = std::getenv("SNACK_TEST_PG_URL"); pg && *pg && !onSqlite_) {
      config_.database = pg;
    } else {
      folder_ = std::filesystem::temp_directory_path() / ("snack-server-" + Unique());
      std::filesystem::create_directories(folder_);
      config_.database = "sqlite:" + (folder_ / "server.db").string();
    }
    // Every test opens accounts from this one address (on PostgreSQL also every other test's);
    // the creation limit has a test of its own.
    config_.account_creation_limit.per_address = 0;
    Adjust(config_);
    clock_ = std::make_shared<server::ManualClock>(kStart);
    server_ = std::make_unique<server::GameServer>(config_, clock_);
    server_->Start();
    client_ = NewClient();
  }

  void TearDown() override {
    client_.reset();
    if (server_) server_->Stop();
    server_.reset();
    if (wechatServer_) wechatServer_->Stop();
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }

  // A test may change settings before the server starts.
  virtual void Adjust(server::ServerConfig&) {}

  std::unique_ptr<TestClient> NewClient(std::size_t app = 0) {
    auto client = std::make_unique<TestClient>("127.0.0.1", server_->port(), config_.apps.at(app));
    client->now = [clock = clock_] { return clock->Now(); };
    return client;
  }

  // Ids that no other test (also on a shared PostgreSQL) uses.
  static std::string Unique() {
    static std::atomic<int> counter{0};
    std::random_device random;
    return std::to_string(random()) + "-" + std::to_string(++counter);
  }

  struct Player {
    std::int32_t id = 0;
    std::string token;
    std::string device;
  };

  wire::CommLoginRequest LoginRequest(const std::string& device) const {
    wire::CommLoginRequest login;
    login.app_id = config_.apps.at(0).app_id;
    login.device_id = device;
    login.country = "cn";
    login.adid = "";
    login.app_version = "103";
    return login;
  }

  Player Login(std::string device = {}) {
    if (device.empty()) device = "device-" + Unique();
    wire::BaseModel answer = client_->Post(wire::ApiPath::kLogin, LoginRequest(device));
    wire::CommLoginResponse account;
    EXPECT_EQ(answer.code, 0) << answer.message;
    EXPECT_EQ(answer.DataAs(account), "");
    return {account.ID, account.session_token.value_or(""), device};
  }

  CallOptions As(const Player& player, std::optional<std::string> requestId = std::nullopt) const {
    return {player.token, std::move(requestId)};
  }

  template <class T>
  T Data(const wire::BaseModel& answer) {
    T data;
    EXPECT_EQ(answer.code, 0) << answer.message;
    EXPECT_EQ(answer.DataAs(data), "") << answer.message;
    return data;
  }

  std::int32_t AppId() const { return config_.apps.at(0).app_id; }

  bool onSqlite_ = false;  // a test may insist on SQLite even where PostgreSQL is at hand
  server::ServerConfig config_;
  WeChatStandIn wechat_;
  std::unique_ptr<server::HttpServer> wechatServer_;
  std::shared_ptr<server::ManualClock> clock_;
  std::unique_ptr<server::GameServer> server_;
  std::unique_ptr<TestClient> client_;
  std::filesystem::path folder_;
};

inline std::string MessageOf(server::ApiError error) { return std::string(server::Message(error)); }

}  // namespace servertest
