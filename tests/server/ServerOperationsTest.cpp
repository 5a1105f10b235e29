// What the operator relies on: /metrics on the admin listener, housekeeping of the store, a cap
// on connections, and calls that wait (on WeChat, on the store) holding no other call up.
#include <sys/resource.h>

#include <filesystem>
#include <future>
#include <iterator>
#include <regex>
#include <sstream>

#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include "ServerFixture.h"
#include "net/wire/ServerRewardRequest.h"
#include "net/wire/UserDataGetRequest.h"
#include "net/wire/UserDataSaveRequest.h"

namespace servertest {
namespace {

using server::ApiError;
using wire::ApiPath;

// Everything the server sends on a fresh connection after `request`, until it closes.
std::string Exchange(std::uint16_t port, const std::string& request) {
  boost::asio::io_context io;
  boost::asio::ip::tcp::socket socket(io);
  socket.connect({boost::asio::ip::make_address("127.0.0.1"), port});
  boost::asio::write(socket, boost::asio::buffer(request));
  std::string received;
  boost::system::error_code ec;
  boost::asio::read(socket, boost::asio::dynamic_buffer(received), ec);
  return received;
}

class ServerOperations : public ServerFixture {
 protected:
  wire::UserDataSaveRequest Save(const Player& player) const {
    wire::UserDataSaveRequest save;
    save.user_id = player.id;
    save.app_id = AppId();
    save.data = {wire::UserData{"user_info", R"({"level":3})"}};
    return save;
  }

  std::uint16_t MetricsPort() const {
    const std::string url = server_->metrics_url();
    return static_cast<std::uint16_t>(std::stoi(url.substr(url.rfind(':') + 1)));
  }
};

TEST_F(ServerOperations, MetricsAnswerInTheExpositionFormatOnTheAdminListener) {
  Player player = Login();
  ASSERT_EQ(client_->Post(ApiPath::kSaveUserData, Save(player), As(player)).code, 0);
  ASSERT_EQ(client_->Post(ApiPath::kSaveUserData, Save(player)).message, MessageOf(ApiError::Unauthorized));
  ASSERT_EQ(server_->metrics_url().rfind("http://127.0.0.1:", 0), 0u) << server_->metrics_url();

  const std::string reply = Exchange(MetricsPort(), "GET /metrics HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  ASSERT_EQ(reply.rfind("HTTP/1.1 200", 0), 0u) << reply.substr(0, 80);
  EXPECT_NE(reply.find("Content-Type: text/plain; version=0.0.4"), std::string::npos);
  const std::string body = reply.substr(reply.find("\r\n\r\n") + 4);

  // Every line is a comment or `name{labels} value`, as the text format has it.
  const std::regex sample(R"([a-z_]+(\{([a-z_]+="[^"\\]*",?)+\})? (-?[0-9.e+-]+|\+Inf|NaN))");
  std::istringstream lines(body);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("# HELP ", 0) == 0 || line.rfind("# TYPE ", 0) == 0) continue;
    EXPECT_TRUE(std::regex_match(line, sample)) << line;
  }
  const std::string save = std::string(ApiPath::kSaveUserData);
  for (const std::string& expected : std::vector<std::string>{
           "# TYPE snackstreet_http_requests_total counter",
           "snackstreet_http_requests_total{endpoint=\"" + save + "\",status=\"200\"} 2",
           "snackstreet_http_request_duration_seconds_count{endpoint=\"" + save + "\"} 2",
           "snackstreet_http_request_duration_seconds_bucket{endpoint=\"" + save + "\",le=\"+Inf\"} 2",
           "snackstreet_api_errors_total{error=\"" + std::string(MessageOf(ApiError::Unauthorized)) + "\"} 1",
           "# TYPE snackstreet_store_group_commit_size histogram",
           "# TYPE snackstreet_store_pool_waits_total counter",
           "# TYPE snackstreet_store_save_wait_seconds_total counter",
           "# TYPE snackstreet_store_save_batch_seconds_total counter",
           "snackstreet_network_threads " + std::to_string(config_.http.threads),
       }) {
    EXPECT_NE(body.find(expected + "\n"), std::string::npos) << expected << "\n" << body;
  }
  EXPECT_TRUE(std::regex_search(body, std::regex("\nsnackstreet_sessions_live [1-9][0-9]*\n"))) << body;
  EXPECT_EQ(Exchange(MetricsPort(), "GET /api/en/get/servertime HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
                .rfind("HTTP/1.1 404", 0),
            0u);
}

TEST_F(ServerOperations, HousekeepingDeletesExpiredSessionsAndOldRateWindows) {
  // The shared PostgreSQL of the tests holds the sessions of tests running beside this one;
  // the storage tests sweep a schema of their own there.
  if (config_.database.rfind("sqlite:", 0) != 0) GTEST_SKIP() << "needs a store of its own";
  Login();
  Login();
  EXPECT_EQ(server_->storage().CountLiveSessions(clock_->Now()), 2);
  clock_->Advance(config_.session_lifetime_seconds);
  const auto swept = server_->housekeeping().RunOnce();
  EXPECT_EQ(swept.sessions, 2);
  EXPECT_GE(swept.rate_windows, 2);  // the logins' windows of device and account
  EXPECT_EQ(server_->housekeeping().RunOnce().sessions, 0);
  // The limits still count from a clean slate.
  EXPECT_EQ(client_->Post(ApiPath::kLogin, LoginRequest("device-" + Unique())).code, 0);
}

TEST_F(ServerOperations, ASlowWeChatCheckHoldsUpNoOtherCall) {
  Player player = Login();
  Player other = Login();
  std::promise<void> entered;
  std::promise<void> release;
  auto released = release.get_future().share();
  wechat_.gate = [&entered, released] {
    entered.set_value();
    released.wait();
  };
  auto bind = std::async(std::launch::async, [&] {
    TestClient binder("127.0.0.1", server_->port(), config_.apps.at(0));
    binder.now = [this] { return clock_->Now(); };
    wire::CommLoginRequest request = LoginRequest(player.device);
    request.platform = 1;
    request.token = "good-token";
    request.openid = "o-" + Unique();
    return binder.Post(ApiPath::kLogin, request, As(player));
  });
  ASSERT_EQ(entered.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
  // Fresh connections are dealt to every network thread, the bind's own among them.
  auto calls = std::async(std::launch::async, [&] {
    int answered = 0;
    for (std::size_t i = 0; i < 2 * static_cast<std::size_t>(config_.http.threads); ++i) {
      TestClient fresh("127.0.0.1", server_->port(), config_.apps.at(0));
      fresh.now = [this] { return clock_->Now(); };
      answered += fresh.Post(ApiPath::kSaveUserData, Save(other), As(other)).code == 0;
      wire::ServerRewardRequest claim;
      claim.user_id = other.id;
      claim.app_id = AppId();
      answered += fresh.Post(ApiPath::kServerReward, claim, As(other, "claim-" + std::to_string(i))).message != "";
      answered += fresh.Post(ApiPath::kLogin, LoginRequest("device-" + Unique())).code == 0;
    }
    return answered;
  });
  const bool done = calls.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
  release.set_value();
  ASSERT_TRUE(done) << "a call waited for the WeChat check of another";
  EXPECT_EQ(calls.get(), 6 * config_.http.threads);
  EXPECT_EQ(bind.get().code, 0);
}

class ConnectionCap : public ServerFixture {
 protected:
  void Adjust(server::ServerConfig& config) override { config.http.max_connections = 2; }
};

TEST_F(ConnectionCap, AConnectionOverTheCapIsAnswered503AndOneLaterIsServed) {
  EXPECT_EQ(server_->http().max_connections(), 2u);
  boost::asio::io_context io;
  std::vector<boost::asio::ip::tcp::socket> held;
  for (int i = 0; i < 2; ++i) {
    held.emplace_back(io);
    held.back().connect({boost::asio::ip::make_address("127.0.0.1"), server_->port()});
  }
  const std::string ask = "GET /api/" + std::string(ApiPath::kServerTime) + " HTTP/1.1\r\nHost: x\r\n\r\n";
  const std::string refused = Exchange(server_->port(), ask);
  EXPECT_EQ(refused.rfind("HTTP/1.1 503", 0), 0u) << refused.substr(0, 60);
  EXPECT_NE(refused.find("Retry-After: 1"), std::string::npos);
  EXPECT_EQ(server_->http().refused_connections(), 1u);
  EXPECT_EQ(server_->http().accepted_connections(), 3u);  // the refused one too

  held.clear();  // both close; the server notices as soon as it reads their end
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (server_->http().live_connections() > 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::yield();
  }
  ASSERT_EQ(server_->http().live_connections(), 0u);
  TestClient client("127.0.0.1", server_->port(), config_.apps.at(0));
  client.now = [this] { return clock_->Now(); };
  EXPECT_EQ(client.Open(client.Send(boost::beast::http::verb::get, client.Target(ApiPath::kServerTime), "")).code, 0);
}

// The descriptors a process holds already (its store's reader pool alone may hold a hundred)
// are not there for connections: the cap leaves them and a reserve aside, so that a flood is
// turned away with 503 by the cap rather than by accepts failing for want of descriptors.
TEST_F(ServerOperations, TheConnectionCapLeavesTheDescriptorsInUseAside) {
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  const auto open = static_cast<rlim_t>(
      std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator()));
  constexpr rlim_t kSpare = 400;
  rlimit lowered = saved;
  lowered.rlim_cur = std::min<rlim_t>(saved.rlim_cur, open + kSpare);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);
  server::HttpServer http(server::HttpServerOptions{.host = "127.0.0.1", .threads = 1}, wechat_);
  http.Start();
  const std::size_t cap = http.max_connections();
  http.Stop();
  setrlimit(RLIMIT_NOFILE, &saved);
  EXPECT_LE(cap, lowered.rlim_cur - open - 64);
  EXPECT_GT(cap, 0u);
}

}  // namespace
}  // namespace servertest
