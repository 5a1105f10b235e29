// Login, sessions, WeChat bind, device details and reset over real HTTP.
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "ServerFixture.h"
#include "net/wire/ResetUserRequest.h"
#include "net/wire/ResetUserResponse.h"
#include "net/wire/UpdateUserRequest.h"
#include "net/wire/UserDataGetRequest.h"
#include "net/wire/UserDataGetResponse.h"
#include "net/wire/UserDataSaveRequest.h"

namespace servertest {
namespace {

using server::ApiError;
using wire::ApiPath;

// Shared helper for the tests below. They compare replies by the message of an ApiError, so a
// request refused for the wrong reason fails the test too.
class AccountApi : public ServerFixture {
 protected:
  // Sends a login for platform 1 under the player's existing session, which makes it a bind rather
  // than a fresh login. An absent token or openid stays absent in the request, and a userId of 0
  // names no account, leaving the session to say who is asking.
  wire::BaseModel Bind(const Player& player, std::optional<std::string> token, std::optional<std::string> openid,
                       std::int32_t userId = 0) {
    wire::CommLoginRequest bind = LoginRequest(player.device);
    bind.user_id = userId;
    bind.platform = 1;
    bind.token = std::move(token);
    bind.openid = std::move(openid);
    // Name and picture go out empty, so a name in the answer cannot be an echo of the request.
    bind.name = "";
    bind.avatar_url = "";
    return client_->Post(ApiPath::kLogin, bind, As(player));
  }
};

TEST_F(AccountApi, DeviceLoginOpensASessionAndFindsTheSameAccountAgain) {
  // A new device name per run keeps accounts and login counts left in the store by other tests out
  // of this one.
  const std::string device = "device-" + Unique();
  auto first = Data<wire::CommLoginResponse>(client_->Post(ApiPath::kLogin, LoginRequest(device)));
  auto again = Data<wire::CommLoginResponse>(client_->Post(ApiPath::kLogin, LoginRequest(device)));
  EXPECT_GT(first.ID, 0);
  EXPECT_EQ(again.ID, first.ID);
  // is_register is 1 just for the login that created the account; the second login of the same
  // device finds it and answers 0.
  EXPECT_EQ(first.is_register, 1);
  EXPECT_EQ(again.is_register, 0);
  EXPECT_EQ(first.device_id, device);
  EXPECT_EQ(first.money.ToString(), "0.00");
  ASSERT_TRUE(first.session_token && again.session_token);
  EXPECT_EQ(first.session_token->size(), 64u);
  EXPECT_NE(*first.session_token, *again.session_token);
  // Both sessions stay valid.
  for (const auto& token : {*first.session_token, *again.session_token}) {
    // Each token is tried on its own after both logins, which shows that a second login does not
    // end the session of the first.
    wire::UserDataGetRequest get;
    get.user_id = first.ID;
    get.app_id = AppId();
    get.key = {"user_info"};
    EXPECT_EQ(client_->Post(ApiPath::kGetUserData, get, CallOptions{token, std::nullopt}).code, 0);
  }
}

TEST_F(AccountApi, LoginWithoutDeviceOrWithAnUnknownPlatformIsRefused) {
  auto noDevice = LoginRequest("");
  EXPECT_EQ(client_->Post(ApiPath::kLogin, noDevice).message, MessageOf(ApiError::MissingField));
  // A device id of 500 characters gets the same answer as an empty one: an unusable id counts as a
  // missing field.
  auto tooLong = LoginRequest(std::string(500, 'd'));
  EXPECT_EQ(client_->Post(ApiPath::kLogin, tooLong).message, MessageOf(ApiError::MissingField));
  // The device is valid and new here, so the platform number is the one thing left to refuse.
  auto platform = LoginRequest("device-" + Unique());
  platform.platform = 7;
  EXPECT_EQ(client_->Post(ApiPath::kLogin, platform).message, MessageOf(ApiError::BadPlatform));
}

TEST_F(AccountApi, EveryOtherRequestNeedsTheCallersOwnToken) {
  Player alice = Login();
  Player bob = Login();
  wire::UserDataSaveRequest save;
  save.user_id = bob.id;
  save.app_id = AppId();
  // This is the value that must survive: the refused saves below try to replace it, and the read
  // at the end compares against it.
  save.data = {{std::string("user_info"), std::string(R"({"Gold":1})")}};
  ASSERT_EQ(client_->Post(ApiPath::kSaveUserData, save, As(bob)).code, 0);

  struct Case {
    std::map<std::string, std::string> headers;
    ApiError error;
  };
  // The cases separate three refusals. No header, another scheme or a token of 63 characters
  // instead of 64 is Unauthorized, since it does not have the form of a token. A well-formed token
  // that opens no session is SessionInvalid. A live session whose account differs from the
  // request's user_id is SessionMismatch.
  const Case cases[] = {
      {{}, ApiError::Unauthorized},
      {{{"Authorization", "Bearer " + std::string(64, 'a')}}, ApiError::SessionInvalid},
      {{{"Authorization", "Basic " + alice.token}}, ApiError::Unauthorized},
      {{{"Authorization", "Bearer " + alice.token.substr(1)}}, ApiError::Unauthorized},
      {{{"Authorization", "Bearer " + alice.token}}, ApiError::SessionMismatch},  // alice speaks for bob
  };
  save.data = {{std::string("user_info"), std::string(R"({"Gold":999999})")}};
  for (const auto& c : cases) {
    // Send takes the headers as they are, where Post would build them from the call options. The
    // body therefore has to be encrypted here, so that it is readable to the server and the header
    // alone decides the answer.
    auto reply = client_->Send(boost::beast::http::verb::post, client_->Target(ApiPath::kSaveUserData),
                               client_->cipher().Encrypt(wire::ToText(save)), c.headers);
    EXPECT_EQ(client_->Open(reply).message, MessageOf(c.error));
  }
  // An error reply alone would not prove that nothing was written, so bob reads his record back
  // and must still find 1, not 999999.
  wire::UserDataGetRequest get;
  get.user_id = bob.id;
  get.app_id = AppId();
  get.key = {"user_info"};
  auto records = Data<wire::UserDataGetResponse>(client_->Post(ApiPath::kGetUserData, get, As(bob)));
  ASSERT_EQ(records.data.size(), 1u);
  EXPECT_EQ(records.data[0].data_v, R"({"Gold":1})");
}

TEST_F(AccountApi, SessionsEndWithTheirLifetime) {
  Player player = Login();
  wire::UserDataGetRequest get;
  get.user_id = player.id;
  get.app_id = AppId();
  get.key = {"user_info"};
  EXPECT_EQ(client_->Post(ApiPath::kGetUserData, get, As(player)).code, 0);
  // Time is moved on the shared clock instead of waited for. One second past the lifetime is
  // surely expired; the token and the request are the same as in the call before.
  clock_->Advance(config_.session_lifetime_seconds + 1);
  EXPECT_EQ(client_->Post(ApiPath::kGetUserData, get, As(player)).message, MessageOf(ApiError::SessionInvalid));
}

TEST_F(AccountApi, BindChecksTheTokenWithWeChatBeforeStoringTheOpenId) {
  Player player = Login();
  const std::string openid = "o-" + Unique();
  // The refusals come first on purpose: the successful bind further down uses the same openid and
  // account, so it also shows that none of them stored anything.
  EXPECT_EQ(Bind(player, "stolen-token", openid).message, MessageOf(ApiError::WeChatRefused));
  EXPECT_EQ(Bind(player, std::nullopt, openid).message, MessageOf(ApiError::MissingField));
  Player stranger = Login();
  // The token is good, but the request names the stranger's account under the player's session,
  // and that mismatch is refused.
  EXPECT_EQ(Bind(player, "good-token", openid, stranger.id).message, MessageOf(ApiError::SessionMismatch));

  auto bound = Data<wire::CommLoginResponse>(Bind(player, "good-token", openid));
  EXPECT_EQ(bound.ID, player.id);
  EXPECT_EQ(bound.openid, openid);
  EXPECT_EQ(bound.name, "小吃摊主");
  // Bind sets no unionid, and it sends an empty name, so both values here come from the identity
  // check and not from the caller.
  EXPECT_EQ(bound.unionid, "u-" + openid);
  EXPECT_EQ(bound.session_token, player.token);  // the game keeps this answer as its login state
  // The same identity again is fine; another one is not.
  EXPECT_EQ(Bind(player, "good-token", openid, player.id).code, 0);
  EXPECT_EQ(Bind(player, "good-token", "o-" + Unique()).message, MessageOf(ApiError::AlreadyBound));
}

TEST_F(AccountApi, AWeChatLoginWithoutASessionOpensOnlyAnAccountBoundToThatIdentity) {
  // No call options are passed to Post in this test, so there is no session and the WeChat
  // identity has to find the account by itself.
  wire::CommLoginRequest recover = LoginRequest("device-" + Unique());
  recover.platform = 1;
  recover.token = "bad-token";
  recover.openid = "o-" + Unique();
  EXPECT_EQ(client_->Post(ApiPath::kLogin, recover).message, MessageOf(ApiError::WeChatRefused));
  recover.token = "good-token";
  // The identity is now confirmed, but no account carries this openid. The answer is NotBound; the
  // login does not fall back to the device's account.
  EXPECT_EQ(client_->Post(ApiPath::kLogin, recover).message, MessageOf(ApiError::NotBound));
  recover.device_id = std::nullopt;
  EXPECT_EQ(client_->Post(ApiPath::kLogin, recover).message, MessageOf(ApiError::MissingField));
  // Three requests but two calls: the bad and the good token were each checked with WeChat, while
  // the request without a device was refused before asking.
  EXPECT_EQ(wechat_.calls.load(), 2);
}

TEST_F(AccountApi, UpdateStoresDeviceDetailsButNotTheServersVerdict) {
  Player player = Login();
  wire::UpdateUserRequest update;
  update.user_id = player.id;
  update.app_id = AppId();
  update.did = "fingerprint-1";
  update.device_type = 3;
  update.af_status = "Organic";
  auto account = Data<wire::CommLoginResponse>(client_->Post(ApiPath::kUpdateUser, update, As(player)));
  EXPECT_EQ(account.did, "fingerprint-1");
  EXPECT_EQ(account.af_status, "Organic");
  // The request sent 3 and the answer says 0: this field is the server's to decide, so a client's
  // value is dropped without failing the rest of the update.
  EXPECT_EQ(account.device_type, 0);
}

TEST_F(AccountApi, ResetNeedsTheAccountsDeviceAndSecretAndRemovesItsRecords) {
  Player player = Login();
  wire::UserDataSaveRequest save;
  save.user_id = player.id;
  save.app_id = AppId();
  save.data = {{std::string("user_info"), std::string(R"({"Gold":5})")}};
  ASSERT_EQ(client_->Post(ApiPath::kSaveUserData, save, As(player)).code, 0);

  wire::ResetUserRequest reset;
  reset.user_id = player.id;
  reset.app_id = AppId();
  // The three attempts correct one thing at a time: a wrong device, then the right device without
  // its secret, then both. The session is valid throughout, so it is not enough to reset an
  // account.
  reset.device_id = "another-device";
  EXPECT_EQ(client_->Post(ApiPath::kResetUser, reset, As(player)).message, MessageOf(ApiError::DeviceMismatch));
  reset.device_id = player.device;
  EXPECT_EQ(client_->Post(ApiPath::kResetUser, reset, As(player)).message, MessageOf(ApiError::DeviceSecretInvalid));
  reset.device_secret = IssuedSecrets::Shared().DeviceSecret(player.device);
  EXPECT_EQ(Data<wire::ResetUserResponse>(client_->Post(ApiPath::kResetUser, reset, As(player))).effect, 1);

  // Logging in again on the same device gives the same ID, so a reset empties the account's
  // records but does not replace the account.
  Player again = Login(player.device);
  EXPECT_EQ(again.id, player.id);
  wire::UserDataGetRequest get;
  get.user_id = again.id;
  get.app_id = AppId();
  get.key = {"user_info"};
  EXPECT_TRUE(Data<wire::UserDataGetResponse>(client_->Post(ApiPath::kGetUserData, get, As(again))).data.empty());
}

TEST_F(AccountApi, LoginsAreRateLimitedPerDevice) {
  const std::string device = "device-" + Unique();
  // The limit is read from the configuration, so the test follows a changed setting. With a limit
  // of 5, logins 0 to 4 pass and the sixth is refused; the clock stands still meanwhile, keeping
  // them all in one window.
  const auto limit = config_.login_limit.per_device;
  for (std::int64_t i = 0; i < limit; ++i) ASSERT_EQ(client_->Post(ApiPath::kLogin, LoginRequest(device)).code, 0) << i;
  EXPECT_EQ(client_->Post(ApiPath::kLogin, LoginRequest(device)).message, MessageOf(ApiError::RateLimited));
  clock_->Advance(config_.login_limit.window_seconds);
  EXPECT_EQ(client_->Post(ApiPath::kLogin, LoginRequest(device)).code, 0);
}

TEST_F(AccountApi, StoppingLetsARequestInFlightFinish) {
  Player player = Login();
  std::promise<void> entered;
  std::promise<void> release;
  auto released = release.get_future().share();
  // Runs inside the server's request when it asks WeChat: it reports that the request has arrived,
  // then holds it there. A promise can be set once, so this gate allows for a single WeChat call.
  wechat_.gate = [&entered, released] {
    entered.set_value();
    released.wait();
  };
  // The launch policy must be async: a deferred task would not start by itself, and wait_for would
  // report deferred instead of ready or timeout.
  auto bind = std::async(std::launch::async, [&] {
    auto other = NewClient();
    wire::CommLoginRequest request = LoginRequest(player.device);
    request.platform = 1;
    request.token = "good-token";
    request.openid = "o-" + Unique();
    return other->Post(ApiPath::kLogin, request, As(player));
  });
  // Stop may be called only once the bind is known to be inside the server; otherwise the server
  // could close before the request arrives.
  ASSERT_EQ(entered.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
  auto stopped = std::async(std::launch::async, [&] { server_->Stop(); });
  // Stop waits for the bind, which waits for WeChat.
  EXPECT_EQ(stopped.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
  release.set_value();
  ASSERT_EQ(bind.wait_for(std::chrono::seconds(30)), std::future_status::ready);
  // Code 0 means the held request got its full answer although the stop had been asked for in the
  // meantime.
  EXPECT_EQ(bind.get().code, 0);
  ASSERT_EQ(stopped.wait_for(std::chrono::seconds(30)), std::future_status::ready);
}

TEST_F(AccountApi, LogsHoldNeitherKeysNorTokens) {
  std::vector<std::string> lines;
  std::mutex mutex;
  server::ServerLog::SetQuiet(false);
  server::ServerLog::SetSink([&](server::ServerLog::Level, std::string_view text) {
    // The server writes its log from its own threads, so the list needs the lock.
    std::lock_guard lock(mutex);
    lines.emplace_back(text);
  });
  Player player = Login();
  wire::CommLoginRequest bind = LoginRequest(player.device);
  bind.platform = 1;
  bind.token = "good-token";
  bind.openid = "o-" + Unique();
  client_->Post(ApiPath::kLogin, bind, As(player));
  bind.token = "refused-token";
  client_->Post(ApiPath::kLogin, bind, As(player));
  // The sink refers to local variables and the log settings are static, so it must be removed
  // before this test returns.
  server::ServerLog::SetSink(nullptr);
  server::ServerLog::SetQuiet(true);

  // Login and two binds make three requests. The check also keeps the loop below from passing on
  // an empty list.
  ASSERT_GE(lines.size(), 3u);  // one line per request at least
  for (const auto& line : lines) {
    for (const std::string& secret : {player.token, std::string("good-token"), std::string("refused-token"),
                                      config_.apps.at(0).key}) {
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
  }
}

TEST_F(AccountApi, ServersSharingOneStoreShareSessions) {
  if (config_.database.rfind("sqlite:", 0) == 0) GTEST_SKIP() << "several processes share PostgreSQL only";
  // Same configuration and same clock, but a server of its own: the store is what the two have in
  // common.
  server::GameServer second(config_, clock_);
  second.Start();
  Player player = Login();
  TestClient other("127.0.0.1", second.port(), config_.apps.at(0));
  other.now = [this] { return clock_->Now(); };
  wire::UserDataGetRequest get;
  get.user_id = player.id;
  get.app_id = AppId();
  get.key = {"user_info"};
  // The token was issued by the first server and there was no login at the second, so it can only
  // have found the session in the store.
  EXPECT_EQ(other.Post(ApiPath::kGetUserData, get, As(player)).code, 0);
  second.Stop();
}

}  // namespace
}  // namespace servertest
