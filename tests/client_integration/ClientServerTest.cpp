// The whole client against the real game server: registration, write-through saves across
// restarts, ordering, exact decimals, failures, and the day cache's reset.

#include "IntegrationFixture.h"
#include "data/ProfileManager.h"
#include "data/records/WdNetData.h"
#include "net/clock/TimeManager.h"
#include "storage/Storage.h"

namespace clienttest {
namespace {

using ClientServerTest = IntegrationFixture;

constexpr int32_t kMoneyPile = 201;  // the money-pile id of the server's reward catalogue

struct Reply {
  int calls = 0;
  bool success = false;
  std::string message;
  std::optional<wire::ServerRewardInfo> data;
};

// Claims a money-pile reward and waits for its answer.
Reply Claim(IntegrationFixture& fixture, const char* amount, std::function<bool(std::function<bool()>)> pump) {
  auto reply = std::make_shared<Reply>();
  CommHttpManager::Instance()->GetServerReward(
      "pile", kMoneyPile,
      [reply](bool success, const std::string& message, std::optional<wire::ServerRewardInfo> data) {
        ++reply->calls;
        reply->success = success;
        reply->message = message;
        reply->data = data;
      },
      base::Decimal::Parse(amount));
  EXPECT_TRUE(pump([reply] { return reply->calls > 0; }));
  (void)fixture;
  return *reply;
}

TEST_F(ClientServerTest, EmbeddedServerStartsOnlyWithoutAConfiguredUrl) {
  auto started = EmbeddedServer::StartIfNeeded(folder);
  ASSERT_TRUE(started);
  EXPECT_EQ(Config::Instance()->ApiBaseUrl(), "http://127.0.0.1:" + std::to_string(started->port()) + "/api/");
  EXPECT_TRUE(std::filesystem::exists(folder / Config::Instance()->settings().embeddedDatabaseFile));
  started.reset();
  EXPECT_EQ(Config::Instance()->ApiBaseUrl(), "");

  UseSettings([](nlohmann::json& json) { json["release_api_base_url"] = "http://game.example/api/"; });
  EXPECT_FALSE(EmbeddedServer::StartIfNeeded(folder));
  EXPECT_EQ(Config::Instance()->ApiBaseUrl(), "http://game.example/api/");
}

TEST_F(ClientServerTest, FirstLoginRegistersAndInstallsDefaultRecords) {
  StartEmbedded();
  const auto login = LoginAndLoad();
  EXPECT_GT(login.ID, 0);
  EXPECT_EQ(login.is_register, 1);
  EXPECT_EQ(DataManager::Instance()->UserInfo().ID, login.ID);
  EXPECT_FALSE(infoFound);
  EXPECT_FALSE(cache0Found);
  EXPECT_EQ(UserNetData::Instance()->userNetInfo(), UserNetInfo{});
  EXPECT_EQ(UserNetData::Instance()->userCache0(), UserCache0{});

  RestartClient();
  EXPECT_EQ(LoginAndLoad().is_register, 0);  // same device, same account
}

TEST_F(ClientServerTest, GoldSurvivesARestartOfClientAndServer) {
  struct Kind {
    const char* name;
    std::function<void()> start, stop;
  };
  const std::vector<Kind> kinds = {
      {"embedded", [this] { StartEmbedded(); }, [this] { StopEmbedded(); }},
      {"process", [this] { StartProcess(); }, [this] { StopProcess(); }},
  };
  int64_t gold = 1000;
  for (const auto& kind : kinds) {
    kind.start();
    const auto first = LoginAndLoad();
    DataManager::Instance()->SetGold(++gold);
    DataManager::Instance()->ShopList();
    WaitSaved();

    RestartClient();
    kind.stop();
    kind.start();
    const auto second = LoginAndLoad();
    EXPECT_EQ(second.ID, first.ID) << kind.name;
    EXPECT_TRUE(infoFound) << kind.name;
    EXPECT_EQ(DataManager::Instance()->Gold(), gold) << kind.name;
    EXPECT_EQ(DataManager::Instance()->ShopList(), (std::vector<int32_t>{1, 0, 0, 0, 0})) << kind.name;
    kind.stop();
    RestartClient();
  }
}

TEST_F(ClientServerTest, QuickChangesArriveInOrderAndTheLastWins) {
  StartProcess();  // its own process, its own threads and connections
  LoginAndLoad();
  auto* data = DataManager::Instance();
  for (int64_t gold = 1; gold <= 20; ++gold) data->SetGold(gold);
  data->SetTaskStep(7);
  WaitSaved();

  RestartClient();
  LoginAndLoad();
  EXPECT_EQ(DataManager::Instance()->Gold(), 20);
  EXPECT_EQ(DataManager::Instance()->TaskStep(), 7);
}

// The server goes away for a minute and comes back without the sessions it had: the saves of
// that minute are retried until one lands, through a new login, and no progress is lost.
TEST_F(ClientServerTest, AServerAwayForAMinuteThatLostItsSessionsLosesNoProgress) {
  StartProcess();
  const auto player = LoginAndLoad();
  auto* data = DataManager::Instance();
  data->SetGold(10);
  WaitSaved();

  StopProcess();
  for (int64_t gold = 11; gold <= 15; ++gold) {
    data->SetGold(gold);
    WaitSaved();  // the answer (no network) has come back
    engine->RunFor(12);
  }
  EXPECT_TRUE(UserNetData::Instance()->Unsaved());
  // The restarted server has forgotten every session.
  server::OpenStorage("sqlite:" + (folder / "process.db").string())->DeleteSessionsOf(player.ID);
  StartProcess();
  EXPECT_TRUE(PumpUntil([] { return !UserNetData::Instance()->Unsaved(); }));

  RestartClient();
  EXPECT_EQ(LoginAndLoad().ID, player.ID);
  EXPECT_EQ(DataManager::Instance()->Gold(), 15);
}

TEST_F(ClientServerTest, DecimalBalanceKeepsItsDigits) {
  StartEmbedded();
  LoginAndLoad();
  const Reply reply = Claim(*this, "0.30", [this](std::function<bool()> done) { return PumpUntil(done); });
  ASSERT_TRUE(reply.success) << reply.message;
  ASSERT_TRUE(reply.data && reply.data->isValid) << (reply.data ? wire::ToText(*reply.data) : std::string("no data"));
  EXPECT_EQ(reply.data->red_envelope_val, 3000);
  DataManager::Instance()->SetCurMoney(DataManager::Instance()->UserInfo().money);
  EXPECT_EQ(DataManager::Instance()->CurMoney().ToString(), "0.30");

  RestartClient();
  LoginAndLoad();
  EXPECT_EQ(DataManager::Instance()->CurMoney().ToString(), "0.30");
}

TEST_F(ClientServerTest, FailuresReachTheCallerOnceWithTheirMessage) {
  StartEmbedded();
  LoginAndLoad();

  const Reply refused = Claim(*this, "0", [this](std::function<bool()> done) { return PumpUntil(done); });
  EXPECT_FALSE(refused.success);
  EXPECT_EQ(refused.message, "bad_amount");

  // The wrong key: the server cannot read the request and its answer cannot be read back.
  UseSettings([](nlohmann::json& json) { json["release_key"] = "WrongKeyWrongKey"; });
  Config::SetEmbeddedBaseUrl(embedded->BaseUrl());
  const Reply garbled = Claim(*this, "0.30", [this](std::function<bool()> done) { return PumpUntil(done); });
  EXPECT_FALSE(garbled.success);
  EXPECT_EQ(garbled.message, "解析错误");

  StopEmbedded();
  Config::SetEmbeddedBaseUrl(std::string("http://127.0.0.1:") + "1/api/");
  const Reply down = Claim(*this, "0.30", [this](std::function<bool()> done) { return PumpUntil(done); });
  EXPECT_FALSE(down.success);
  EXPECT_EQ(down.message, "网络错误");
  EXPECT_TRUE(PumpUntil([this] { return engine->mainThread().Pending() == 0; }));
  for (const Reply* r : {&refused, &garbled, &down}) EXPECT_EQ(r->calls, 1);
}

TEST_F(ClientServerTest, DayCacheComesBackEmptyAfterItsResetHour) {
  StartEmbedded();
  LoginAndLoad();
  DataManager::Instance()->SetTodayCollectCount(3);
  DataManager::Instance()->SetTodayRvCount(4);
  WaitSaved();

  RestartClient();
  LoginAndLoad();
  EXPECT_TRUE(cache0Found);
  EXPECT_EQ(DataManager::Instance()->TodayCollectCount(), 3);

  // The device's own midnight: the tick in the last second before midnight renews it.
  engine->clock().SetLocalNow(base::DateTime(2026, 12, 23, 23, 59, 59).AddMilliseconds(500));
  TimeManager::Instance()->Tick();
  EXPECT_EQ(DataManager::Instance()->TodayCollectCount(), 20);
  EXPECT_EQ(DataManager::Instance()->TodayRvCount(), 0);

  // The server's: past midnight (UTC+8) it holds no day cache any more.
  clock->Set(kStart + 14 * 3600 + 1);
  RestartClient();
  LoginAndLoad();
  EXPECT_FALSE(cache0Found);
  EXPECT_EQ(DataManager::Instance()->TodayCollectCount(), 20);
}

TEST_F(ClientServerTest, StartUpQueriesReachTheServerBeforeAndAfterLogin) {
  StartEmbedded();
  // Start-up asks for both payloads without waiting for the login.
  CommHttpManager::Instance()->GetWithdrawConfig("withdraw");
  CommHttpManager::Instance()->GetConfig("config");
  ASSERT_TRUE(PumpUntil([] { return !WdNetData::MInstance()->mWdConfig.money_level.empty(); }));
  ASSERT_TRUE(PumpUntil([] { return ProfileManager::Instance()->HasKey(ProfileManager::KEY_CONFIG); }));
  EXPECT_EQ(WdNetData::MInstance()->mWdConfig.money_level.front().money.ToString(), "0.30");
  EXPECT_EQ(DataManager::Instance()->GetConfig().paidui_number, 10);
  // A record of a fresh account shows the received tiers without sending them.
  LoginAndLoad();
  EXPECT_EQ(DataManager::Instance()->WdConfig(), WdNetData::MInstance()->mWdConfig);
  EXPECT_FALSE(UserNetData::Instance()->SavePending());

  std::optional<base::DateTime> serverTime;
  CommHttpManager::Instance()->GetServerDate([&](base::DateTime t) { serverTime = t; });
  ASSERT_TRUE(PumpUntil([&] { return serverTime.has_value(); }));
  EXPECT_EQ(*serverTime, base::DateTime(2025, 12, 23, 10, 0, 0));  // the server's manual clock
}

}  // namespace
}  // namespace clienttest
