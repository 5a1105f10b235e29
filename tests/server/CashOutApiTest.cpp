// WeChat binding through the development WeChat service, and the withdrawal rules the server
// enforces itself, over real HTTP.
#include <memory>
#include <vector>

#include "ServerFixture.h"
#include "devwechat/DevWeChatService.h"
#include "net/wire/ServerRewardRequest.h"
#include "net/wire/UserActivity.h"
#include "net/wire/UserDataSaveRequest.h"
#include "net/wire/WithDrawRequest.h"
#include "net/wire/WithDrawResponse.h"

namespace servertest {
namespace {

using server::ApiError;
using wire::ApiPath;

base::Decimal Yuan(const char* text) { return *base::Decimal::TryParse(text); }

class CashOutApi : public ServerFixture {
 protected:
  void Adjust(server::ServerConfig& config) override {
    // These tests move more cash than a day's budget allows; the budget has tests of its own.
    config.daily_budget.clear();
    // An application of its own per test: open ids follow the application, so tests sharing
    // one PostgreSQL never meet each other's test users.
    auto settings = devwechat::DevWeChatSettings::Load(SourceFile("config/devwechat.json"));
    settings.app_id = "wxtest" + Unique();
    config.wechat_app_id = settings.app_id;
    devWeChat_ = std::make_unique<devwechat::DevWeChatService>(std::move(settings));
    devWeChatHttp_ = std::make_unique<server::HttpServer>(server::HttpServerOptions{.host = "127.0.0.1", .threads = 1},
                                                          *devWeChat_);
    devWeChatHttp_->Start();
    const std::string host = "http://127.0.0.1:" + std::to_string(devWeChatHttp_->port()) + "/";
    devWeChat_->SetBaseUrl(host);
    config.wechat_api_host = host;
    AdjustMore(config);
  }
  virtual void AdjustMore(server::ServerConfig&) {}

  void TearDown() override {
    ServerFixture::TearDown();
    if (devWeChatHttp_) devWeChatHttp_->Stop();
  }

  wire::BaseModel BindByCode(const Player& player, std::optional<std::string> code) {
    wire::CommLoginRequest bind = LoginRequest(player.device);
    bind.user_id = player.id;
    bind.platform = 1;
    bind.code = std::move(code);
    bind.name = "";
    bind.avatar_url = "";
    return client_->Post(ApiPath::kLogin, bind, As(player));
  }

  void Grant(const Player& player, const char* yuan) {
    wire::ServerRewardRequest claim;
    claim.user_id = player.id;
    claim.app_id = AppId();
    claim.red_envelope_id = 201;
    claim.money = Yuan(yuan);
    ASSERT_EQ(client_->Post(ApiPath::kServerReward, claim, As(player, "claim-" + Unique())).code, 0);
  }

  void SaveStreetLevel(const Player& player, int level) {
    wire::UserDataSaveRequest save;
    save.user_id = player.id;
    save.app_id = AppId();
    save.data.push_back(wire::UserData{"user_info", R"({"Gold":800,"StreetLevel":)" + std::to_string(level) + "}"});
    ASSERT_EQ(client_->Post(ApiPath::kSaveUserData, save, As(player)).code, 0);
  }

  wire::BaseModel Withdraw(const Player& player, const char* yuan, std::int32_t type, const std::string& requestId) {
    wire::WithDrawRequest request;
    request.user_id = player.id;
    request.app_id = AppId();
    request.wd_type = type;
    request.withdraw_value = Yuan(yuan);
    request.t = clock_->Now();
    return client_->Post(ApiPath::kWithdraw, request, As(player, requestId));
  }

  // A player bound to a test user of their own, with the balance given.
  Player BoundPlayer(const char* user, const char* yuan) {
    Player player = Login();
    EXPECT_EQ(BindByCode(player, devWeChat_->IssueCode(user)).code, 0);
    if (*yuan) Grant(player, yuan);
    return player;
  }

  std::unique_ptr<devwechat::DevWeChatService> devWeChat_;
  std::unique_ptr<server::HttpServer> devWeChatHttp_;
};

TEST_F(CashOutApi, ABindSendsOnlyTheCodeAndTheServerExchangesItForTheTestUsersIdentity) {
  Player player = Login();
  auto bound = Data<wire::CommLoginResponse>(BindByCode(player, devWeChat_->IssueCode("xiaoming")));
  EXPECT_EQ(bound.openid, devWeChat_->OpenIdOf("xiaoming"));
  EXPECT_EQ(bound.unionid, devWeChat_->UnionIdOf("xiaoming"));
  EXPECT_EQ(bound.name, "小明");
  EXPECT_EQ(bound.avatar_url, devWeChat_->BaseUrl() + "avatar/xiaoming.png");
  EXPECT_EQ(bound.session_token, player.token);

  // A later login of the same test user on the same account is the same identity.
  auto again = Data<wire::CommLoginResponse>(BindByCode(player, devWeChat_->IssueCode("xiaoming")));
  EXPECT_EQ(again.openid, bound.openid);
  // Another WeChat on an already bound account stays refused.
  EXPECT_EQ(BindByCode(player, devWeChat_->IssueCode("xiaohong")).message, MessageOf(ApiError::AlreadyBound));
}

TEST_F(CashOutApi, ASecondAccountBindingTheSameWeChatIsRefusedWithItsReason) {
  Player first = Login();
  ASSERT_EQ(BindByCode(first, devWeChat_->IssueCode("xiaohong")).code, 0);
  Player second = Login();
  auto refused = BindByCode(second, devWeChat_->IssueCode("xiaohong"));
  EXPECT_EQ(refused.message, MessageOf(ApiError::WeChatTaken));
  auto account = server_->storage().GetAccount(second.id);
  ASSERT_TRUE(account);
  EXPECT_EQ(account->openid, "");
  EXPECT_EQ(server_->storage().GetAccount(first.id)->openid, devWeChat_->OpenIdOf("xiaohong"));
  // The refused account can still bind a WeChat of its own.
  EXPECT_EQ(BindByCode(second, devWeChat_->IssueCode("xiaogang")).code, 0);
}

TEST_F(CashOutApi, WeChatRefusalsAndFailuresOfTheExchangeBindNothing) {
  Player player = Login();
  const std::string used = devWeChat_->IssueCode("xiaoming");
  ASSERT_EQ(BindByCode(Login(), used).code, 0);  // spent on another account
  struct Case {
    const char* what;
    std::string code;
    int failStatus;  // the WeChat front's HTTP status, 0: it answers
    ApiError error;
  };
  const Case cases[] = {
      {"answer with only errcode (unknown code)", "not-a-code", 0, ApiError::WeChatRefused},
      {"answer with only errcode (code used once)", used, 0, ApiError::WeChatRefused},
      {"status 500 from WeChat", devWeChat_->IssueCode("xiaogang"), 500, ApiError::WeChatUnavailable},
      {"no code at all", "", 0, ApiError::MissingField},
  };
  for (const auto& c : cases) {
    if (c.failStatus) devWeChat_->FailNext(c.failStatus);
    EXPECT_EQ(BindByCode(player, c.code).message, MessageOf(c.error)) << c.what;
    EXPECT_EQ(server_->storage().GetAccount(player.id)->openid, "") << c.what;
  }
}

class CashOutWrongSecret : public CashOutApi {
  void AdjustMore(server::ServerConfig& config) override { config.wechat_app_secret = "not-the-secret"; }
};

TEST_F(CashOutWrongSecret, AServerWithAnotherAppSecretGetsNoToken) {
  Player player = Login();
  EXPECT_EQ(BindByCode(player, devWeChat_->IssueCode("xiaoming")).message, MessageOf(ApiError::WeChatRefused));
}

TEST_F(CashOutApi, TheServerRefusesEachRuleAClientSkipped) {
  // Tiers of the shipped payload: 0.30 (new player), 1 (street level 3), 5 (3 active days,
  // large), 10 (7 active days, large); three a day.
  struct Case {
    const char* what;
    int streetLevel;
    int daysAgo;     // when the account began, before this login
    int twoYuan;     // 2-yuan rewards granted
    std::vector<const char*> before;  // withdrawn first, in order
    const char* yuan;
    ApiError error;
  };
  const Case cases[] = {
      {"balance below the tier", 1, 7, 2, {}, "5", ApiError::InsufficientBalance},
      {"street level", 2, 0, 2, {"0.30"}, "1", ApiError::StreetLevelNotReached},
      {"active days", 1, 2, 3, {}, "5", ApiError::ActiveDaysNotReached},
      {"small tier out of order", 3, 0, 1, {}, "1", ApiError::WithdrawOrder},
      {"large tier out of order", 1, 7, 8, {}, "10", ApiError::WithdrawOrder},
  };
  for (const auto& c : cases) {
    Player player = Login();
    SaveStreetLevel(player, c.streetLevel);
    clock_->Advance(c.daysAgo * 86400);
    player = Login(player.device);
    ASSERT_EQ(BindByCode(player, devWeChat_->IssueCode("xiaoming")).code, 0) << c.what;
    for (int i = 0; i < c.twoYuan; ++i) Grant(player, "2");
    for (const char* earlier : c.before) ASSERT_EQ(Withdraw(player, earlier, 1, "wd-" + Unique()).code, 0) << c.what;
    const auto balance = server_->storage().GetAccount(player.id)->money_units;
    EXPECT_EQ(Withdraw(player, c.yuan, 1, "wd-" + Unique()).message, MessageOf(c.error)) << c.what;
    EXPECT_EQ(server_->storage().GetAccount(player.id)->money_units, balance) << c.what;
    // The next case binds the same test user to a fresh account: move this one off it.
    server_->storage().BindOpenId(player.id, "case-done-" + Unique(), "", "", "", clock_->Now());
  }
}

TEST_F(CashOutApi, ABalanceEqualToTheTierIsEnoughAndALargeTierWaitsOnlyForLargeOnes) {
  Player player = Login();
  clock_->Advance(3 * 86400);
  player = Login(player.device);
  ASSERT_EQ(BindByCode(player, devWeChat_->IssueCode("xiaoming")).code, 0);
  Grant(player, "2");
  Grant(player, "2");
  Grant(player, "1");
  // 5 yuan exactly, with the small tiers still open: a large tier only follows large tiers.
  auto made = Data<wire::WithDrawResponse>(Withdraw(player, "5", 1, "wd-large"));
  EXPECT_EQ(made.user_info->money.ToString(), "0.00");
}

TEST_F(CashOutApi, TheDailyCapCountsTierWithdrawalsOnlyAndAReplayIsAppliedOnce) {
  Player player = Login();
  SaveStreetLevel(player, 3);
  ASSERT_EQ(BindByCode(player, devWeChat_->IssueCode("xiaogang")).code, 0);
  // Eight days of check-ins: every tier's condition is met, and the five-day check-in tier
  // (wd_type 5) is paid on the day of the tier withdrawals.
  wire::UserActivity activity;
  activity.user_id = player.id;
  activity.app_id = AppId();
  for (int day = 0; day < 8; ++day) {
    ASSERT_EQ(client_->Post(ApiPath::kSetActivity, activity, As(player)).code, 0);
    if (day < 7) clock_->Advance(86400);
  }
  player = Login(player.device);
  for (int i = 0; i < 10; ++i) Grant(player, "2");
  ASSERT_EQ(Withdraw(player, "0.8", 5, "checkin").code, 0);

  auto first = Data<wire::WithDrawResponse>(Withdraw(player, "0.30", 1, "wd-a"));
  auto replay = Data<wire::WithDrawResponse>(Withdraw(player, "0.30", 1, "wd-a"));
  EXPECT_EQ(replay.create_id, first.create_id);
  ASSERT_EQ(Withdraw(player, "1", 1, "wd-b").code, 0);
  ASSERT_EQ(Withdraw(player, "5", 1, "wd-c").code, 0);
  EXPECT_EQ(Withdraw(player, "10", 1, "wd-d").message, MessageOf(ApiError::WithdrawDailyLimit));
  int tiers = 0;
  for (const auto& w : server_->storage().ListWithdrawals(player.id)) tiers += w.wd_type == 1 ? 1 : 0;
  EXPECT_EQ(tiers, 3);
  EXPECT_EQ(server_->storage().GetAccount(player.id)->money_units, 20 * 10000 - 3000 - 10000 - 50000);
}

}  // namespace
}  // namespace servertest
