// Two snackstreet-server processes on one PostgreSQL: concurrent claims and withdrawals of one
// account, each idempotency key sent through both, must leave a ledger with nothing lost and
// nothing doubled, and a balance equal to the sum of the ledger.
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

#include "ServerFixture.h"
#include "net/wire/ServerRewardInfo.h"
#include "net/wire/ServerRewardRequest.h"
#include "net/wire/WithDrawRequest.h"
#include "net/wire/WithDrawResponse.h"
#include "storage/Storage.h"
#include "support/ServerProcess.h"

namespace servertest {
namespace {

using wire::ApiPath;

// Ids no other test on the shared database uses.
std::string UniqueId() {
  static std::atomic<int> counter{0};
  return std::to_string(getpid()) + "-" + std::to_string(std::time(nullptr)) + "-" + std::to_string(++counter);
}

struct Outcome {
  int code = 0;
  bool granted = false;   // a claim granted, or a withdrawal made
  std::string identity;   // what a replay must repeat: amount, or the withdrawal's id
};

class CrossProcessLedger : public testing::Test {
 protected:
  void SetUp() override {
    const char* pg = std::getenv("SNACK_TEST_PG_URL");
    if (!pg || !*pg) GTEST_SKIP() << "several processes share PostgreSQL only (SNACK_TEST_PG_URL)";
    database_ = pg;
    server::ServerLog::SetQuiet(true);
    wechatServer_ = std::make_unique<server::HttpServer>(server::HttpServerOptions{.host = "127.0.0.1", .threads = 1}, wechat_);
    wechatServer_->Start();

    // The shipped settings, the WeChat stand-in, and no rate limits: the test sends far more
    // than a player would, and what it checks is the ledger, not the limits.
    std::ifstream in(SourceFile("config/server.json"));
    nlohmann::ordered_json settings = nlohmann::ordered_json::parse(in);
    settings["wechat"]["api_host"] = "http://127.0.0.1:" + std::to_string(wechatServer_->port()) + "/";
    settings["http"]["threads"] = 2;
    // These processes run on the real clock, the other tests' servers on clocks of their own, all
    // on one database: a sweep here would delete every session those tests hold.
    settings["admin"]["housekeeping_interval_seconds"] = 0;
    for (auto& [name, limit] : settings["rate_limits"].items()) {
      if (limit.is_object()) limit = {{"window_seconds", 60}, {"per_account", 0}, {"per_device", 0}};
    }
    settings["money"].erase("daily_budget");  // nor the day's cash budget, for the same reason
    folder_ = std::filesystem::temp_directory_path() / ("snack-ledger-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
    configPath_ = (folder_ / "server.json").string();
    std::ofstream(configPath_) << settings.dump(2);
    config_ = server::ServerConfig::Load(configPath_);

    for (auto& process : processes_) ASSERT_TRUE(process.Start(SNACK_SERVER_BINARY, configPath_, database_)) << process.announced();
  }

  void TearDown() override {
    for (auto& process : processes_) process.Stop();
    if (wechatServer_) wechatServer_->Stop();
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }

  TestClient Client(std::size_t process) {
    return TestClient("127.0.0.1", processes_[process].port(), config_.apps.at(0));
  }

  std::string database_;
  std::filesystem::path folder_;
  std::string configPath_;
  server::ServerConfig config_;
  WeChatStandIn wechat_;
  std::unique_ptr<server::HttpServer> wechatServer_;
  testsupport::ServerProcess processes_[2];
};

TEST_F(CrossProcessLedger, ConcurrentClaimsAndWithdrawalsThroughTwoProcessesKeepTheLedgerWhole) {
  const std::int32_t appId = config_.apps.at(0).app_id;
  const std::string device = "ledger-" + UniqueId();
  TestClient first = Client(0);
  wire::CommLoginRequest login;
  login.app_id = appId;
  login.device_id = device;
  wire::CommLoginResponse account;
  ASSERT_EQ(first.Post(ApiPath::kLogin, login).DataAs(account), "");
  const std::string token = account.session_token.value_or("");
  const std::string openid = "o-" + UniqueId();
  wire::CommLoginRequest bind = login;
  bind.platform = 1;
  bind.user_id = account.ID;
  bind.token = "good-token";
  bind.openid = openid;
  ASSERT_EQ(Client(1).Post(ApiPath::kLogin, bind, {token, std::nullopt}).code, 0);

  std::mutex mutex;
  std::map<std::string, std::vector<Outcome>> claims, withdrawals;  // per key, one outcome per send
  auto claim = [&](TestClient& client, const std::string& key) {
    wire::ServerRewardRequest request;
    request.user_id = account.ID;
    request.app_id = appId;
    request.t = std::time(nullptr);
    request.type = "2";
    request.red_envelope_id = 201;
    request.money = *base::Decimal::TryParse("0.5");
    request.app_ver = 103;
    wire::BaseModel answer = client.Post(ApiPath::kServerReward, request, {token, key});
    wire::ServerRewardInfo info;
    Outcome outcome{answer.code, false, ""};
    if (answer.code == 0 && answer.DataAs(info).empty()) outcome = {0, info.isValid, info.money.ToString()};
    std::lock_guard lock(mutex);
    claims[key].push_back(outcome);
  };
  auto withdraw = [&](TestClient& client, const std::string& key, const char* yuan) {
    wire::WithDrawRequest request;
    request.user_id = account.ID;
    request.app_id = appId;
    request.wd_type = 1;
    request.withdraw_value = *base::Decimal::TryParse(yuan);
    request.openid = openid;
    request.t = std::time(nullptr);
    wire::BaseModel answer = client.Post(ApiPath::kWithdraw, request, {token, key});
    wire::WithDrawResponse made;
    Outcome outcome{answer.code, false, answer.message};
    if (answer.code == 0 && answer.DataAs(made).empty()) outcome = {0, true, std::to_string(made.create_id)};
    std::lock_guard lock(mutex);
    withdrawals[key].push_back(outcome);
  };

  // Four workers, each with a connection to both processes: every key goes to one process and
  // right after to the other, while the other workers do the same with their keys.
  constexpr int kWorkers = 4;
  constexpr int kClaimsEach = 25;
  const char* tiers[] = {"0.30", "1", "5", "10"};
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w) {
    workers.emplace_back([&, w] {
      TestClient mine[2] = {Client(static_cast<std::size_t>(w % 2)), Client(static_cast<std::size_t>((w + 1) % 2))};
      for (int i = 0; i < kClaimsEach; ++i) {
        const std::string key = "claim-" + std::to_string(w) + "-" + std::to_string(i);
        claim(mine[0], key);
        claim(mine[1], key);
        if (i % 6 == 5) {
          // Every worker asks for the same tiers under shared keys and keys of its own.
          const char* tier = tiers[(i / 6) % 4];
          const std::string shared = std::string("wd-shared-") + tier;
          withdraw(mine[0], shared, tier);
          withdraw(mine[1], shared, tier);
          withdraw(mine[1], "wd-" + std::to_string(w) + "-" + std::to_string(i), tier);
        }
      }
    });
  }
  for (auto& worker : workers) worker.join();

  // Every send of a key was answered alike, whichever process took it.
  std::size_t grantedClaims = 0, madeWithdrawals = 0;
  for (const auto& [key, outcomes] : claims) {
    ASSERT_EQ(outcomes.size(), 2u) << key;
    EXPECT_EQ(outcomes[0].code, 0) << key;
    EXPECT_EQ(outcomes[0].granted, outcomes[1].granted) << key;
    EXPECT_EQ(outcomes[0].identity, outcomes[1].identity) << key;
    grantedClaims += outcomes[0].granted;
  }
  for (const auto& [key, outcomes] : withdrawals) {
    for (const Outcome& outcome : outcomes) {
      EXPECT_EQ(outcome.granted, outcomes[0].granted) << key;
      EXPECT_EQ(outcome.identity, outcomes[0].identity) << key;
    }
    madeWithdrawals += outcomes[0].granted;
  }
  EXPECT_GT(grantedClaims, 0u);
  EXPECT_GT(madeWithdrawals, 0u);

  auto store = server::OpenStorage(database_);
  const auto ledger = store->Ledger(account.ID);
  std::int64_t running = 0;
  std::size_t rewardRows = 0, withdrawalRows = 0;
  for (const auto& entry : ledger) {
    running += entry.units;
    EXPECT_EQ(entry.balance_after_units, running) << "ledger row " << entry.id;
    rewardRows += entry.kind == "reward";
    withdrawalRows += entry.kind == "withdrawal";
  }
  EXPECT_EQ(rewardRows, grantedClaims);         // nothing lost, nothing doubled
  EXPECT_EQ(withdrawalRows, madeWithdrawals);
  auto stored = store->GetAccount(account.ID);
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->money_units, running);      // the balance is the sum of the ledger
  EXPECT_GE(stored->money_units, 0);
}

}  // namespace
}  // namespace servertest
