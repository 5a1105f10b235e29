// What an attacker tries against the server, on SQLite and on PostgreSQL: every attempt is
// refused with its reason and changes nothing.
#include <cstdlib>
#include <random>
#include <string>

#include "ServerFixture.h"
#include "net/wire/RequestSignature.h"
#include "net/wire/ResetUserRequest.h"
#include "net/wire/ServerRewardInfo.h"
#include "net/wire/ServerRewardRequest.h"
#include "net/wire/UpdateUserRequest.h"
#include "net/wire/UserDataGetRequest.h"
#include "net/wire/UserDataGetResponse.h"
#include "net/wire/UserDataSaveRequest.h"

namespace servertest {
namespace {

using server::ApiError;
using wire::ApiPath;
namespace http = boost::beast::http;

class AttackTable : public ServerFixture, public testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    onSqlite_ = GetParam() == "sqlite";
    if (!onSqlite_ && !std::getenv("SNACK_TEST_PG_URL")) GTEST_SKIP() << "SNACK_TEST_PG_URL is not set";
    ServerFixture::SetUp();
  }

  std::string Secret(const Player& player) { return IssuedSecrets::Shared().DeviceSecret(player.device).value_or(""); }

  wire::BaseModel LoginAs(const std::string& device, std::optional<std::string> secret) {
    auto stranger = NewClient();
    stranger->presentSecrets = false;
    wire::CommLoginRequest login = LoginRequest(device);
    login.device_secret = std::move(secret);
    return stranger->Post(ApiPath::kLogin, login);
  }

  void Save(const Player& player, const std::string& record) {
    wire::UserDataSaveRequest save;
    save.user_id = player.id;
    save.app_id = AppId();
    save.data = {{std::string("user_info"), record}};
    ASSERT_EQ(client_->Post(ApiPath::kSaveUserData, save, As(player)).code, 0);
  }

  std::string Stored(std::int64_t userId) {
    auto entries = server_->storage().GetUserData(userId, {"user_info"});
    return entries.empty() ? "" : entries.front().value;
  }

  std::int64_t Balance(std::int64_t userId) { return server_->storage().GetAccount(userId)->money_units; }

  wire::ServerRewardRequest ClaimOf(const Player& player, std::int32_t rewardId, const char* yuan) {
    wire::ServerRewardRequest claim;
    claim.user_id = player.id;
    claim.app_id = AppId();
    claim.type = "2";
    claim.red_envelope_id = rewardId;
    claim.money = *base::Decimal::TryParse(yuan);
    return claim;
  }
  wire::BaseModel Claim(const Player& player, std::int32_t rewardId, const char* yuan,
                        std::string key = "claim-" + Unique()) {
    return client_->Post(ApiPath::kServerReward, ClaimOf(player, rewardId, yuan), As(player, key));
  }

  // The bytes of a signed request as the game sends them, for capturing and replaying.
  struct Capture {
    std::string body;
    std::map<std::string, std::string> headers;
  };
  Capture Signed(const Player& player, std::string_view path, const std::string& json, const std::string& requestId,
                 std::int64_t timestamp) {
    Capture capture;
    capture.body = client_->cipher().Encrypt(json);
    capture.headers = TestClient::Headers(As(player, requestId));
    capture.headers["X-Timestamp"] = std::to_string(timestamp);
    capture.headers["X-Signature"] =
        wire::RequestSignature::Sign(*IssuedSecrets::Shared().SignKey(player.token), "POST", std::string(path),
                                     timestamp, requestId, capture.body);
    return capture;
  }
  wire::BaseModel Send(std::string_view path, const Capture& capture, TestClient* to = nullptr) {
    TestClient& client = to ? *to : *client_;
    return client.Open(client.Send(http::verb::post, client.Target(path), capture.body, capture.headers));
  }
};

TEST_P(AttackTable, AnotherPlayersDeviceIdOpensNothingWithoutItsSecret) {
  Player victim = Login();
  Save(victim, R"({"Gold":500})");
  for (const std::optional<std::string>& secret : {std::optional<std::string>(), std::optional<std::string>("guess"),
                                                   std::optional<std::string>(std::string(64, '0'))}) {
    EXPECT_EQ(LoginAs(victim.device, secret).message, MessageOf(ApiError::DeviceSecretInvalid));
  }
  // The owner, who holds the secret, still gets in, and nothing was touched.
  auto owner = Data<wire::CommLoginResponse>(LoginAs(victim.device, Secret(victim)));
  EXPECT_EQ(owner.ID, victim.id);
  EXPECT_FALSE(owner.device_secret);  // issued once, at the first login
  EXPECT_EQ(Stored(victim.id), R"({"Gold":500})");
}

TEST_P(AttackTable, TheResetNeedsTheDeviceSecret) {
  Player victim = Login();
  Save(victim, R"({"Gold":7})");
  wire::ResetUserRequest reset;
  reset.user_id = victim.id;
  reset.app_id = AppId();
  reset.device_id = victim.device;
  for (const std::optional<std::string>& secret : {std::optional<std::string>(), std::optional<std::string>("wrong")}) {
    reset.device_secret = secret;
    EXPECT_EQ(client_->Post(ApiPath::kResetUser, reset, As(victim)).message,
              MessageOf(ApiError::DeviceSecretInvalid));
  }
  EXPECT_EQ(Stored(victim.id), R"({"Gold":7})");
}

TEST_P(AttackTable, AnAccountFromBeforeSecretsIsClaimedByItsNextLoginOnce) {
  // As a store of the version before secrets holds it: an account without one.
  const std::string device = "device-" + Unique();
  server::DeviceLogin legacy;
  legacy.app_id = AppId();
  legacy.device_id = device;
  const auto account = server_->storage().LoginByDevice(legacy, clock_->Now()).account;
  ASSERT_EQ(account.device_secret_hash, "");

  auto claimed = Data<wire::CommLoginResponse>(LoginAs(device, std::nullopt));
  EXPECT_EQ(claimed.ID, account.id);
  ASSERT_TRUE(claimed.device_secret);
  EXPECT_EQ(LoginAs(device, std::nullopt).message, MessageOf(ApiError::DeviceSecretInvalid));
  EXPECT_EQ(Data<wire::CommLoginResponse>(LoginAs(device, claimed.device_secret)).ID, account.id);
}

TEST_P(AttackTable, ABoundAccountIsRecoveredThroughWeChatAndTheOldSecretStopsWorking) {
  Player victim = Login();
  const std::string openid = "o-" + Unique();
  wire::CommLoginRequest bind = LoginRequest(victim.device);
  bind.platform = 1;
  bind.token = "good-token";
  bind.openid = openid;
  ASSERT_EQ(client_->Post(ApiPath::kLogin, bind, As(victim)).code, 0);
  Save(victim, R"({"Gold":9})");
  // The device id of a bound account opens nothing by itself either.
  EXPECT_EQ(LoginAs(victim.device, std::nullopt).message, MessageOf(ApiError::DeviceSecretInvalid));

  // On a new device, WeChat opens it with a new secret; the old sessions and secret end.
  const std::string newDevice = "device-" + Unique();
  wire::CommLoginRequest recover = LoginRequest(newDevice);
  recover.platform = 1;
  recover.token = "good-token";
  recover.openid = openid;
  auto recovered = Data<wire::CommLoginResponse>(NewClient()->Post(ApiPath::kLogin, recover));
  EXPECT_EQ(recovered.ID, victim.id);
  EXPECT_EQ(recovered.device_id, newDevice);
  ASSERT_TRUE(recovered.device_secret && recovered.session_token);
  EXPECT_EQ(LoginAs(newDevice, Secret(victim)).message, MessageOf(ApiError::DeviceSecretInvalid));
  EXPECT_EQ(Data<wire::CommLoginResponse>(LoginAs(newDevice, recovered.device_secret)).ID, victim.id);
  wire::UserDataGetRequest get;
  get.user_id = victim.id;
  get.app_id = AppId();
  get.key = {"user_info"};
  EXPECT_EQ(client_->Post(ApiPath::kGetUserData, get, As(victim)).message, MessageOf(ApiError::SessionInvalid));
  EXPECT_EQ(Stored(victim.id), R"({"Gold":9})");
}

TEST_P(AttackTable, OneWeChatIdentityBindsOneAccount) {
  const std::string openid = "o-" + Unique();
  Player first = Login();
  Player second = Login();
  for (const Player* player : {&first, &second}) {
    wire::CommLoginRequest bind = LoginRequest(player->device);
    bind.platform = 1;
    bind.token = "good-token";
    bind.openid = openid;
    auto answer = client_->Post(ApiPath::kLogin, bind, As(*player));
    EXPECT_EQ(answer.message, player == &first ? "success" : MessageOf(ApiError::WeChatTaken));
  }
  EXPECT_EQ(server_->storage().GetAccount(second.id)->openid, "");
  EXPECT_EQ(server_->storage().FindAccountByOpenId(openid)->id, first.id);
}

class AttackTableLimits : public AttackTable {
 protected:
  void Adjust(server::ServerConfig& config) override {
    config.account_creation_limit = {600, 0, 0, 5};
  }
};

TEST_P(AttackTableLimits, AFloodOfAccountCreationsFromOneAddressIsRefused) {
  // A window of its own: on PostgreSQL the address's counter outlives the test, and a run
  // again on the same database would find the window full.
  clock_->Advance(600 * static_cast<std::int64_t>(std::random_device()() % 100000 + 1));
  int created = 0;
  std::string refused;
  for (int i = 0; i < 8; ++i) {
    const std::string device = "flood-" + Unique();
    auto answer = LoginAs(device, std::nullopt);
    if (answer.code == 0) {
      ++created;
    } else {
      refused = device;
      EXPECT_EQ(answer.message, MessageOf(ApiError::RegistrationLimited));
    }
  }
  EXPECT_EQ(created, 5);
  EXPECT_FALSE(server_->storage().FindAccountByDevice(refused));
  // Logins of accounts that exist are not creations.
  clock_->Advance(600);
  EXPECT_EQ(Data<wire::CommLoginResponse>(LoginAs(refused, std::nullopt)).is_register, 1);
}

TEST_P(AttackTable, ClaimsBeyondWhatTheServerKnowsAreRefused) {
  Player player = Login();
  // A street level pays exactly its table reward, once per account for life.
  EXPECT_EQ(Claim(player, 302, "2").message, MessageOf(ApiError::AmountNotAllowed));
  EXPECT_EQ(Claim(player, 302, "0.5").message, MessageOf(ApiError::AmountNotAllowed));
  EXPECT_EQ(Balance(player.id), 0);
  EXPECT_EQ(Claim(player, 302, "1").code, 0);
  EXPECT_EQ(Claim(player, 302, "1").message, MessageOf(ApiError::RewardUsedUp));
  clock_->Advance(86400);
  EXPECT_EQ(Claim(player, 302, "1").message, MessageOf(ApiError::RewardUsedUp));
  EXPECT_EQ(Balance(player.id), 10000);
  // The new-user envelopes come twice in an account's life.
  EXPECT_EQ(Claim(player, 203, "0.05").code, 0);
  EXPECT_EQ(Claim(player, 203, "0.05").code, 0);
  EXPECT_EQ(Claim(player, 203, "0.05").message, MessageOf(ApiError::RewardUsedUp));
  // More digits than a decimal holds are refused, not rounded to an amount.
  const std::string digits31 = R"({"user_id":)" + std::to_string(player.id) + R"(,"app_id":)" +
                               std::to_string(AppId()) +
                               R"(,"red_envelope_id":201,"money":0.0100000000000000000000000000001})";
  EXPECT_EQ(client_->PostText(ApiPath::kServerReward, digits31, As(player, "claim-31")).message,
            MessageOf(ApiError::BadField));
  std::string whole31 = digits31;
  whole31.replace(whole31.find("0.0100000000000000000000000000001"), 33, "1000000000000000000000000000001");
  EXPECT_EQ(client_->PostText(ApiPath::kServerReward, whole31, As(player, "claim-31w")).message,
            MessageOf(ApiError::BadField));
  EXPECT_EQ(Balance(player.id), 11000);
}

TEST_P(AttackTable, ADaysCashStopsAtTheBudget) {
  Player player = Login();
  const std::int64_t budget = *config_.DailyBudgetUnits(1);
  std::int64_t granted = 0;
  std::string refusal;
  for (int i = 0; i < 10 && refusal.empty(); ++i) {
    auto answer = Claim(player, 201, "2");
    if (answer.code == 0) {
      granted += 20000;
    } else {
      refusal = answer.message;
    }
  }
  EXPECT_EQ(refusal, MessageOf(ApiError::DailyBudgetReached));
  EXPECT_LE(granted, budget);
  EXPECT_GT(granted + 20000, budget);
  EXPECT_EQ(Balance(player.id), granted);
  // A new day brings the next day's budget.
  clock_->Advance(86400);
  EXPECT_EQ(Claim(player, 201, "2").code, 0);
}

TEST_P(AttackTable, ACapturedRequestCannotBeReplayedAsANewOne) {
  Player player = Login();
  const std::string json = wire::ToText(ClaimOf(player, 201, "0.3"));
  Capture capture = Signed(player, ApiPath::kServerReward, json, "claim-captured", clock_->Now());
  ASSERT_EQ(Send(ApiPath::kServerReward, capture).code, 0);
  EXPECT_EQ(Balance(player.id), 3000);

  // Sent again as it was: the first answer, no second grant.
  EXPECT_EQ(Send(ApiPath::kServerReward, capture).code, 0);
  // With a new request id, a new time or another body, the signature no longer matches.
  Capture renamed = capture;
  renamed.headers["X-Request-Id"] = "claim-renamed";
  Capture retimed = capture;
  retimed.headers["X-Timestamp"] = std::to_string(clock_->Now() + 1);
  Capture rebodied = capture;
  rebodied.body = client_->cipher().Encrypt(wire::ToText(ClaimOf(player, 201, "2")));
  Capture unsigned_ = capture;
  unsigned_.headers["X-Signature"] = "";  // sent without one (an empty header is left out)
  unsigned_.headers["X-Request-Id"] = "claim-unsigned";
  for (const Capture* forged : {&renamed, &retimed, &rebodied, &unsigned_}) {
    EXPECT_EQ(Send(ApiPath::kServerReward, *forged).message, MessageOf(ApiError::SignatureInvalid));
  }
  EXPECT_EQ(Balance(player.id), 3000);

  // A record save sent twice inside the window is refused the second time.
  wire::UserDataSaveRequest save;
  save.user_id = player.id;
  save.app_id = AppId();
  save.data = {{std::string("user_info"), std::string(R"({"Gold":1})")}};
  Capture saved = Signed(player, ApiPath::kSaveUserData, wire::ToText(save), "save-1", clock_->Now());
  EXPECT_EQ(Send(ApiPath::kSaveUserData, saved).code, 0);
  Save(player, R"({"Gold":2})");
  EXPECT_EQ(Send(ApiPath::kSaveUserData, saved).message, MessageOf(ApiError::RequestReplayed));
  EXPECT_EQ(Stored(player.id), R"({"Gold":2})");
}

TEST_P(AttackTable, ARequestReplayedToAnotherServerOnTheStoreIsRefused) {
  Player player = Login();
  // A second server on the same store, as behind one proxy: it knows the session and every
  // request id the first one saw.
  server::GameServer second(config_, clock_);
  second.Start();
  TestClient secondClient("127.0.0.1", second.port(), config_.apps.at(0));

  wire::UserDataSaveRequest save;
  save.user_id = player.id;
  save.app_id = AppId();
  save.data = {{std::string("user_info"), std::string(R"({"Gold":1})")}};
  Capture saved = Signed(player, ApiPath::kSaveUserData, wire::ToText(save), "save-" + Unique(), clock_->Now());
  ASSERT_EQ(Send(ApiPath::kSaveUserData, saved).code, 0);
  Save(player, R"({"Gold":2})");
  EXPECT_EQ(Send(ApiPath::kSaveUserData, saved, &secondClient).message, MessageOf(ApiError::RequestReplayed));
  EXPECT_EQ(Stored(player.id), R"({"Gold":2})");

  // A change the first server made is not undone through the second, nor the other way round.
  wire::UpdateUserRequest update;
  update.user_id = player.id;
  update.app_id = AppId();
  update.app_version = "104";
  Capture updated = Signed(player, ApiPath::kUpdateUser, wire::ToText(update), "update-" + Unique(), clock_->Now());
  ASSERT_EQ(Send(ApiPath::kUpdateUser, updated, &secondClient).code, 0);
  update.app_version = "105";
  ASSERT_EQ(client_->Post(ApiPath::kUpdateUser, update, As(player)).code, 0);
  EXPECT_EQ(Send(ApiPath::kUpdateUser, updated).message, MessageOf(ApiError::RequestReplayed));
  EXPECT_EQ(server_->storage().GetAccount(player.id)->app_version, "105");

  // A read is not answered twice either.
  wire::UserDataGetRequest get;
  get.user_id = player.id;
  get.app_id = AppId();
  get.key = {"user_info"};
  Capture read = Signed(player, ApiPath::kGetUserData, wire::ToText(get), "get-" + Unique(), clock_->Now());
  auto first = Data<wire::UserDataGetResponse>(Send(ApiPath::kGetUserData, read, &secondClient));
  ASSERT_EQ(first.data.size(), 1u);
  EXPECT_EQ(Send(ApiPath::kGetUserData, read).message, MessageOf(ApiError::RequestReplayed));
  EXPECT_EQ(Send(ApiPath::kGetUserData, read, &secondClient).message, MessageOf(ApiError::RequestReplayed));

  // Once the capture's time has left the window its id may be forgotten: the window refuses it.
  clock_->Advance(2 * config_.signing.window_seconds + 1);
  // (Only on a store of its own: the PostgreSQL of the tests holds the ids of tests beside this one.)
  if (onSqlite_) {
    EXPECT_GE(server_->housekeeping().RunOnce().request_ids, 3);
  }
  EXPECT_EQ(Send(ApiPath::kSaveUserData, saved, &secondClient).message, MessageOf(ApiError::RequestExpired));
  EXPECT_EQ(Stored(player.id), R"({"Gold":2})");
  second.Stop();
}

TEST_P(AttackTable, RequestsStampedOutsideTheWindowAreRefused) {
  Player player = Login();
  const std::int64_t window = config_.signing.window_seconds;
  const std::string json = wire::ToText(ClaimOf(player, 201, "0.3"));
  for (std::int64_t stamp : {clock_->Now() - window - 1, clock_->Now() + window + 1, std::int64_t{0},
                             std::int64_t{-5}}) {
    Capture capture = Signed(player, ApiPath::kServerReward, json, "claim-" + Unique(), stamp);
    EXPECT_EQ(Send(ApiPath::kServerReward, capture).message, MessageOf(ApiError::RequestExpired)) << stamp;
  }
  // A capture replayed once its time has left the window.
  Capture capture = Signed(player, ApiPath::kServerReward, json, "claim-late", clock_->Now());
  clock_->Advance(window + 1);
  EXPECT_EQ(Send(ApiPath::kServerReward, capture).message, MessageOf(ApiError::RequestExpired));
  EXPECT_EQ(Balance(player.id), 0);
}

TEST_P(AttackTable, AKeyIsOneRequestAndItsAnswerOutlivesTheRateLimit) {
  Player player = Login();
  ASSERT_EQ(Claim(player, 201, "0.3", "claim-key").code, 0);
  EXPECT_EQ(Claim(player, 201, "0.5", "claim-key").message, MessageOf(ApiError::KeyReused));
  EXPECT_EQ(Claim(player, 204, "0.03", "claim-key").message, MessageOf(ApiError::KeyReused));
  EXPECT_EQ(Balance(player.id), 3000);

  // Use up the minute's claims; a replay still gets its stored answer, a new claim does not pass.
  for (std::int64_t i = 1; i < config_.reward_limit.per_account; ++i) Claim(player, 101, "0.001");
  EXPECT_EQ(Claim(player, 101, "0.001").message, MessageOf(ApiError::RateLimited));
  auto replay = Data<wire::ServerRewardInfo>(Claim(player, 201, "0.3", "claim-key"));
  EXPECT_TRUE(replay.isValid);
  EXPECT_EQ(replay.red_envelope_val, 3000);
}

TEST_P(AttackTable, ASessionBelongsToItsApplication) {
  Player player = Login();
  auto debug = NewClient(1);
  wire::UserDataGetRequest get;
  get.user_id = player.id;
  get.app_id = config_.apps.at(1).app_id;
  get.key = {"user_info"};
  EXPECT_EQ(debug->Post(ApiPath::kGetUserData, get, As(player)).message, MessageOf(ApiError::SessionInvalid));
}

INSTANTIATE_TEST_SUITE_P(Backends, AttackTable, testing::Values("sqlite", "postgresql"));
INSTANTIATE_TEST_SUITE_P(Backends, AttackTableLimits, testing::Values("sqlite", "postgresql"));

}  // namespace
}  // namespace servertest
