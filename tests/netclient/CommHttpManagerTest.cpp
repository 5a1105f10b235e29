// The server API's requests and answer handling over a recording transport.

#include <filesystem>

#include "ClientFixture.h"
#include "RecordingTransport.h"
#include "data/ProfileManager.h"
#include "engine/Preferences.h"
#include "framework/MsgNameDefine.h"
#include "net/client/DeviceSecretStore.h"
#include "net/client/MemoryPlayerSession.h"
#include "net/wire/ConfigQuery.h"

namespace clienttest {
namespace {

// Every request lands in transport->sent in the order it was made, and the test plays the server
// by answering or failing it by index. Answers run the manager's handling, which writes into
// session, so the tests check both the requests sent and the state left behind. Body, Header,
// Answer and Fail all use the same index.
class CommHttpManagerTest : public ClientFixture {
 protected:
  void SetUp() override {
    ClientFixture::SetUp();
    Config::SetEmbeddedBaseUrl("http://127.0.0.1:1/api/");
    transport = std::make_shared<RecordingTransport>();
    // The override is static, so each test installs a new transport; that is why the indices start
    // at 0 in every test.
    CommHttpClient::SetTransportOverride(transport);
    session.userInfo.ID = 77;
    session.userInfo.session_token = "tok-77";
    // Only the address is handed over. The fixture owns the session, which lives until the test
    // object is destroyed, after TearDown.
    CommHttpManager::SetPlayerSession(&session);
  }

  // Plain gives back the readable JSON of a recorded body. The checked at() throws if fewer
  // requests were sent, so a wrong index fails the test instead of reading past the end.
  nlohmann::json Body(size_t index) { return nlohmann::json::parse(Plain(transport->sent.at(index).request.body)); }
  // Names are compared exactly, case included, and the first match wins. A missing header and an
  // empty one both give "", so comparing with "" cannot tell them apart.
  std::string Header(size_t index, const std::string& name) {
    for (const auto& [key, value] : transport->sent.at(index).request.headers)
      if (key == name) return value;
    return {};
  }
  // The data is pasted in unescaped, so it must already be valid JSON: {"effect":1} becomes
  // {"code":0,"message":"success","data":{"effect":1}} before it goes through Envelope.
  std::string Ok(const std::string& data) { return Envelope(R"({"code":0,"message":"success","data":)" + data + "}"); }

  std::shared_ptr<RecordingTransport> transport;
  MemoryPlayerSession session;
};

// Neither request is answered, and both calls take a null callback; only what goes out is checked
// here.
TEST_F(CommHttpManagerTest, LoginAndBindFillTheirColumns) {
  auto* api = CommHttpManager::Instance();
  api->login(nullptr);
  api->bind("wx-token", "o-1", nullptr);
  ASSERT_EQ(transport->sent.size(), 2u);
  const auto login = Body(0);
  EXPECT_EQ(login["platform"], 0);
  // The session already holds ID 77, yet the device login sends 0.
  EXPECT_EQ(login["user_id"], 0);
  // The login sends these columns as JSON null, while the bind below sends name and avatar_url as
  // empty strings. Both forms are part of what is checked.
  for (const char* key : {"token", "openid", "name", "avatar_url"}) EXPECT_TRUE(login[key].is_null()) << key;
  EXPECT_EQ(login["country"], "cn");
  EXPECT_EQ(login["adid"], "");
  EXPECT_FALSE(login["device_id"].get<std::string>().empty());
  EXPECT_EQ(Header(0, "Authorization"), "");  // the device login opens the session
  const auto bind = Body(1);
  EXPECT_EQ(bind["platform"], 1);
  EXPECT_EQ(bind["name"], "");
  EXPECT_EQ(bind["avatar_url"], "");
  EXPECT_EQ(bind["token"], "wx-token");
  EXPECT_EQ(Header(1, "Authorization"), "Bearer tok-77");
}

// Sending order is the story here: request 0 is the save, 1 the login that its refusal sets off, 2
// the save again with the new token.
TEST_F(CommHttpManagerTest, ADroppedSessionLogsInAgainAndTheRequestIsSentOnceMore) {
  session.userInfo.ID = 5;
  // The sign key must be in the session before the save is made, since X-Signature is expected on
  // that first request.
  session.userInfo.sign_key = "key-77";
  std::vector<std::pair<bool, std::string>> answers;
  CommHttpManager::Instance()->saveUserData("user_info", R"({"Gold":9})",
                                            [&](bool success, const std::string& message, std::optional<std::string>) {
                                              answers.emplace_back(success, message);
                                            });
  ASSERT_EQ(transport->sent.size(), 1u);
  EXPECT_EQ(Header(0, "Authorization"), "Bearer tok-77");
  EXPECT_FALSE(Header(0, "X-Signature").empty());
  EXPECT_FALSE(Header(0, "X-Request-Id").empty());
  transport->Answer(0, Envelope(R"({"code":2002,"message":"session_invalid","data":null})"));
  EXPECT_TRUE(answers.empty());  // not yet: the game logs in again first

  ASSERT_EQ(transport->sent.size(), 2u);
  EXPECT_EQ(Body(1)["platform"], 0);
  // Answering the login also sends the save again before Answer returns, which is why a third
  // request can be expected straight away.
  transport->Answer(1, Ok(R"({"ID":5,"session_token":"tok-new","sign_key":"key-new","device_secret":"s-1"})"));
  ASSERT_EQ(transport->sent.size(), 3u);
  // The record text is the one given to the first call; the caller does not have to supply it
  // again.
  EXPECT_EQ(Body(2)["data"][0]["data_v"], R"({"Gold":9})");
  EXPECT_EQ(Header(2, "Authorization"), "Bearer tok-new");
  EXPECT_EQ(session.userInfo.sign_key, "key-new");
  EXPECT_FALSE(session.userInfo.device_secret);  // kept in its own file, not in the player state
  // A second store over the same folder reads the secret back, so this checks what was written to
  // disk and not a value held in memory.
  EXPECT_EQ(DeviceSecretStore(engine::Preferences::UserDataFolder()).Load(), "s-1");
  // A refusal of the second try is the answer: no endless loop of logins.
  transport->Answer(2, Envelope(R"({"code":2002,"message":"session_invalid","data":null})"));
  // The caller hears exactly one answer for two refusals, and the count of three requests shows
  // that no second login followed.
  EXPECT_EQ(answers, (std::vector<std::pair<bool, std::string>>{{false, "session_invalid"}}));
  EXPECT_EQ(transport->sent.size(), 3u);
}

TEST_F(CommHttpManagerTest, TheDeviceSecretIsOwnerOnlyAndPresentedAtTheNextLogin) {
  DeviceSecretStore store(engine::Preferences::UserDataFolder());
  ASSERT_TRUE(store.Save("secret-1"));
  const auto perms = std::filesystem::status(store.File()).permissions();
  // The mask keeps only the group and other bits, so mode 0600 gives 0600 & 0077 = 0 and passes,
  // while 0640 would leave 0040 and fail. The owner's own bits are not checked.
  EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none);
  // The secret has to be saved before this call, because the login body is built and sent at once.
  CommHttpManager::Instance()->login(nullptr);
  EXPECT_EQ(Body(0)["device_secret"], "secret-1");
}

TEST_F(CommHttpManagerTest, LoginStoresTheAnswerAndNeverLogsTheToken) {
  bool answered = false;
  // The flag turns true only if the login succeeded, carried data and named user 5, so one check
  // covers all three.
  CommHttpManager::Instance()->login([&](bool success, std::optional<wire::CommLoginResponse> data) {
    answered = success && data && data->ID == 5;
  });
  transport->Answer(0, Ok(R"({"ID":5,"is_black":0,"session_token":"new-secret"})"));
  EXPECT_TRUE(answered);
  EXPECT_EQ(session.userInfo.ID, 5);
  EXPECT_EQ(session.userInfo.session_token, "new-secret");
  EXPECT_EQ(CountLog("new-secret"), 0);
  // At least one user line must be in the log; without this check, the zero count for the token
  // would also pass if the login logged nothing at all.
  EXPECT_GE(CountLog("User====>"), 1);
  EXPECT_EQ(analytics->Calls("tga", "login").back()["name"], "5");
  // Later requests carry the new token.
  CommHttpManager::Instance()->GetUserActivity(nullptr);
  EXPECT_EQ(Header(1, "Authorization"), "Bearer new-secret");
}

// The digits left after dropping the dots are read as one number: "1.2.10" becomes 1210. Empty
// text and text with other characters give 0, and so does "99999.99999", because 9999999999 is
// above the int32_t maximum of 2147483647.
TEST_F(CommHttpManagerTest, VersionCodeDropsTheDots) {
  const std::vector<std::pair<std::string, int32_t>> cases = {
      {"1.0.3", 103}, {"1.2.10", 1210}, {"2", 2}, {"", 0}, {"1.0-beta", 0}, {"99999.99999", 0}};
  for (const auto& [text, code] : cases) EXPECT_EQ(CommHttpManager::VersionCodeOf(text), code) << text;
}

// Four fetches cover four outcomes: an empty record list calls back with false, a matching record
// with true and its text, while a transport failure and a server error code do not call back at
// all.
TEST_F(CommHttpManagerTest, RecordFetchAnswersOnlyWhenTheServerAnswered) {
  std::vector<std::pair<bool, std::optional<std::string>>> calls;
  auto record = [&](bool found, std::optional<std::string> text) { calls.emplace_back(found, text); };
  auto* api = CommHttpManager::Instance();
  api->getUserData("user_info", record);
  api->getUserData("user_info", record);
  api->getCacheData("table0", record);
  api->getCacheData("table0", record);
  transport->Answer(0, Ok(R"({"user_id":77,"app_id":10021,"data":[]})"));
  // The entry is picked by its data_k, so the "x" record is passed over. Its data_v is JSON inside
  // a string, and the caller gets that text unescaped but not parsed.
  transport->Answer(1, Ok(R"({"data":[{"data_k":"user_info","data_v":"{\"Gold\":1}"},{"data_k":"x","data_v":"{}"}]})"));
  transport->Fail(2);
  transport->Answer(3, Envelope(R"({"code":3002,"message":"unknown_table","data":null})"));
  // Answers 2 and 3 added nothing; a caller that waits for the callback must allow for it not
  // coming.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0], (std::pair<bool, std::optional<std::string>>{false, std::nullopt}));
  EXPECT_EQ(calls[1], (std::pair<bool, std::optional<std::string>>{true, R"({"Gold":1})"}));
  EXPECT_EQ(Body(2)["table_name"], "table0");
}

// The callback and both messages write to the same list, so their relative order is checked as
// well as their presence.
TEST_F(CommHttpManagerTest, SaveRefreshesTheTasksWhateverTheAnswer) {
  struct Receiver : IMsgReceiver {} receiver;
  std::vector<std::string> messages;
  receiver.RegisterMsg(MsgNameDefine::REFRESH_GUIDE_TASK, [&](const MsgArgs&) { messages.push_back("guide"); });
  receiver.RegisterMsg(MsgNameDefine::MSG_CHECKTASK_COMPLETE, [&](const MsgArgs&) { messages.push_back("check"); });
  int callbacks = 0;
  CommHttpManager::Instance()->saveUserData("user_info", "{}", [&](bool, const std::string&, std::optional<std::string>) {
    ++callbacks;
    messages.push_back("callback");
  });
  // This save has no callback, to show that the two refresh messages do not depend on one.
  CommHttpManager::Instance()->saveUserData("user_info", "{}");
  EXPECT_TRUE(messages.empty());
  transport->Fail(0);
  transport->Answer(1, Envelope(R"({"code":3004,"message":"record_too_large","data":null})"));
  // The failed first save gives "callback", "guide", "check", so the caller is told before the
  // tasks refresh. The refused second save adds only "guide" and "check".
  EXPECT_EQ(messages, (std::vector<std::string>{"callback", "guide", "check", "guide", "check"}));
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(Body(0)["data"][0]["data_k"], "user_info");
}

TEST_F(CommHttpManagerTest, RewardClaimConvertsTheAmountAndKeepsTheSession) {
  std::optional<wire::ServerRewardInfo> got;
  auto* api = CommHttpManager::Instance();
  api->GetServerReward("pile", 100, [&](bool, const std::string&, std::optional<wire::ServerRewardInfo> d) { got = d; },
                       base::Decimal::Parse("0.3"));
  // The answer says red_envelope_val 0 but money 0.3; the value the caller gets is worked out from
  // the money, 0.3 * 10000 = 3000.
  transport->Answer(0, Ok(R"({"isValid":true,"money":0.3,"red_envelope_val":0,"user_info":{"ID":77,"money":2.30,"is_black":0}})"));
  ASSERT_TRUE(got);
  EXPECT_EQ(got->red_envelope_val, 3000);
  // The trailing zero survives, so the amount is taken from the digits of the answer; passing
  // through a double would have given "2.3".
  EXPECT_EQ(session.userInfo.money.ToString(), "2.30");
  EXPECT_EQ(session.userInfo.is_black, 0);
  EXPECT_EQ(session.userInfo.session_token, "tok-77");  // money answers carry no token
  // The dump shows the amount going out as a JSON number with the caller's own digits; a string
  // would dump with quotes around it.
  EXPECT_EQ(Body(0)["money"].dump(), "0.3");
  EXPECT_EQ(Body(0)["red_envelope_id"], 100);
}

// The paired calls have identical arguments, so any difference in their ids comes from the manager
// drawing a new one for each operation.
TEST_F(CommHttpManagerTest, MoneyOperationsCarryAFreshRequestIdUnlessRetried) {
  auto* api = CommHttpManager::Instance();
  api->GetServerReward("pile", 100, nullptr, base::Decimal(1));
  api->GetServerReward("pile", 100, nullptr, base::Decimal(1));
  api->RequestWithDraw(base::Decimal(1), nullptr, 1);
  // An id given by the caller goes out unchanged, which lets a repeat carry the id of the
  // operation it repeats.
  api->RequestWithDraw(base::Decimal(1), nullptr, 1, std::string("retry-of-op-7"));
  api->checkAd(nullptr, 1);
  const std::string a = Header(0, "X-Request-Id");
  const std::string b = Header(1, "X-Request-Id");
  EXPECT_EQ(a.size(), 32u);
  EXPECT_NE(a, b);
  EXPECT_EQ(Header(2, "X-Request-Id").size(), 32u);
  EXPECT_EQ(Header(3, "X-Request-Id"), "retry-of-op-7");
  EXPECT_EQ(Header(4, "X-Request-Id"), "");
}

TEST_F(CommHttpManagerTest, WithdrawListWithoutWeChatSendsNothing) {
  std::vector<std::tuple<bool, std::string, bool>> calls;
  auto record = [&](bool s, const std::string& m, std::optional<wire::WithDrawListResponse> d) {
    calls.emplace_back(s, m, d.has_value());
  };
  // An openid that was never set and one that is empty must behave alike, so both are tried.
  for (std::optional<std::string> openid : {std::optional<std::string>(), std::optional<std::string>("")}) {
    session.userInfo.openid = openid;
    CommHttpManager::Instance()->GetWithDrawList(record);
  }
  EXPECT_TRUE(transport->sent.empty());
  // No answer was ever given, so these callbacks ran inside the call itself, with false, an empty
  // message and no data.
  EXPECT_EQ(calls, (std::vector<std::tuple<bool, std::string, bool>>{{false, "", false}, {false, "", false}}));
  session.userInfo.openid = "o-9";
  CommHttpManager::Instance()->GetWithDrawList(record);
  ASSERT_EQ(transport->sent.size(), 1u);
  EXPECT_EQ(Body(0)["open_id"], "o-9");
}

// The stored key_config shows whether the preferences were emptied. A refused reset must leave it
// and keep the game running; only the accepted second one removes it and quits.
TEST_F(CommHttpManagerTest, ResetUserEmptiesThePreferencesAndQuits) {
  ProfileManager::Instance()->SaveString("key_config", "{}");
  session.userInfo.device_id = "dev-1";
  CommHttpManager::Instance()->ResetUser();
  EXPECT_EQ(Body(0)["device_id"], "dev-1");
  transport->Answer(0, Envelope(R"({"code":2005,"message":"device_mismatch","data":null})"));
  EXPECT_TRUE(ProfileManager::Instance()->HasKey("key_config"));
  EXPECT_FALSE(engine->quitRequested());
  CommHttpManager::Instance()->ResetUser();
  transport->Answer(1, Ok(R"({"effect":1})"));
  EXPECT_FALSE(ProfileManager::Instance()->HasKey("key_config"));
  EXPECT_TRUE(engine->quitRequested());
}

TEST_F(CommHttpManagerTest, ConfigurationQueriesAndTheirPayloads) {
  auto* api = CommHttpManager::Instance();
  api->GetConfig("config");
  api->GetWithdrawConfig("withdraw");
  const std::string url = transport->sent.at(0).request.url;
  // The offset 4 is the length of "?en=", so the rest of the address is the escaped payload alone.
  const std::string escaped = url.substr(url.find("?en=") + 4);
  // These base64 characters have meanings of their own in a query string, so none may appear raw.
  // Unescaping and then decoding must give back the plain query checked below.
  EXPECT_EQ(escaped.find_first_of("+/="), std::string::npos);
  EXPECT_EQ(Plain(*wire::ConfigQuery::Unescape(escaped)),
            "key=config&app_ver=" + std::to_string(api->getVersionCode()) + "&app_id=10021");
  EXPECT_EQ(transport->sent.at(0).request.method, "GET");

  // The value is JSON text inside a JSON string. The general configuration is stored as that text,
  // while the withdraw configuration below is parsed into its fields.
  transport->Answer(0, Ok(R"({"value":"{\"paidui_number\":7}"})"));
  EXPECT_EQ(session.config, R"({"paidui_number":7})");
  transport->Answer(1, Ok(R"({"value":"{\"money_level\":[],\"withdrawDailyMax\":3}"})"));
  EXPECT_TRUE(session.withdrawConfig.money_level.empty());
  EXPECT_EQ(session.withdrawConfig.withdrawDailyMax, 3);
}

// The callback runs in both cases, so the caller always gets a time: the server's if it came,
// otherwise the device's.
TEST_F(CommHttpManagerTest, ServerDateFallsBackToTheDeviceClock) {
  std::vector<base::DateTime> times;
  CommHttpManager::Instance()->GetServerDate([&](base::DateTime t) { times.push_back(t); });
  CommHttpManager::Instance()->GetServerDate([&](base::DateTime t) { times.push_back(t); });
  transport->Answer(0, Ok(R"({"servertime":1766455200})"));
  transport->Answer(1, "", 503);
  ASSERT_EQ(times.size(), 2u);
  // 1766455200 is 02:00 UTC on that day, and eight hours more make 10:00 in Shanghai.
  EXPECT_EQ(times[0], base::DateTime(2025, 12, 23, 10, 0, 0));  // TZ is Asia/Shanghai in the tests
  // This exact comparison relies on the engine clock standing still between the answer and this
  // line.
  EXPECT_EQ(times[1], engine->clock().LocalNow());
}

}  // namespace
}  // namespace clienttest

namespace clienttest {
namespace {

// The server refuses a claim whose rewarded view it has not heard of yet; the client sends
// the same request again after each delay of game time, and only the last answer is the
// caller's.
TEST_F(CommHttpManagerTest, AClaimOfAViewNotReportedYetIsRetriedWithTheSameRequest) {
  const std::string pending = Envelope(R"({"code":4101,"message":"ad_view_pending","data":null})");
  auto* api = CommHttpManager::Instance();
  // The view id is read from this field and sent as uniq_id, so it has to be set before the claim
  // is made.
  api->uuId = "view-1";
  std::vector<std::pair<bool, std::string>> answers;
  api->GetServerReward("4", 204, [&](bool ok, const std::string& m, std::optional<wire::ServerRewardInfo>) {
    answers.emplace_back(ok, m);
  }, base::Decimal(1));
  ASSERT_EQ(transport->sent.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(Plain(transport->sent[0].request.body))["uniq_id"], "view-1");
  transport->Answer(0, pending);
  EXPECT_TRUE(answers.empty());
  // The retry waits in game time, so nothing is sent until the engine runs; the extra 0.05 carries
  // it just past the delay.
  engine->RunFor(CommHttpManager::kViewRetryDelays[0] + 0.05);
  ASSERT_EQ(transport->sent.size(), 2u);
  // The recorded bodies are compared without decoding, so even their encoded bytes must match.
  // With the same request id, the retry is the same operation and not a second claim.
  EXPECT_EQ(transport->sent[1].request.body, transport->sent[0].request.body);
  EXPECT_EQ(Header(1, "X-Request-Id"), Header(0, "X-Request-Id"));
  transport->Answer(1, Ok(R"({"isValid":true,"money":0.05,"red_envelope_val":500,"user_info":{"ID":77,"money":0.05}})"));
  EXPECT_EQ(answers, (std::vector<std::pair<bool, std::string>>{{true, "success"}}));
}

TEST_F(CommHttpManagerTest, AViewStillNotReportedAfterTheLastRetryReachesTheCaller) {
  const std::string pending = Envelope(R"({"code":4101,"message":"ad_view_pending","data":null})");
  auto* api = CommHttpManager::Instance();
  api->uuId = "view-2";
  std::vector<std::string> messages;
  api->checkAd([&](bool, const std::string& m, std::optional<wire::CheckAdInfo>) { messages.push_back(m); }, 1);
  // There is one attempt more than there are delays: the first send, then one retry after each
  // delay. With three delays, attempts 0 to 3 would make four requests.
  for (size_t attempt = 0; attempt <= CommHttpManager::kViewRetryDelays.size(); ++attempt) {
    ASSERT_EQ(transport->sent.size(), attempt + 1);
    transport->Answer(attempt, pending);
    // The last attempt has no delay after it, so indexing kViewRetryDelays there would run past
    // its end.
    if (attempt < CommHttpManager::kViewRetryDelays.size()) {
      EXPECT_TRUE(messages.empty());
      engine->RunFor(CommHttpManager::kViewRetryDelays[attempt] + 0.05);
    }
  }
  EXPECT_EQ(messages, (std::vector<std::string>{"ad_view_pending"}));
  // Ten more seconds of game time show that no retry is still waiting once the caller has its
  // answer.
  engine->RunFor(10);
  EXPECT_EQ(transport->sent.size(), CommHttpManager::kViewRetryDelays.size() + 1);
}

}  // namespace
}  // namespace clienttest
