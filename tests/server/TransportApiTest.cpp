// Headers, enciphered bodies, the configuration request, the clock and HTTP-level refusals.

#include "ServerFixture.h"
#include "net/wire/CommConfigBean.h"
#include "net/wire/CommConfigInfo.h"
#include "net/wire/ConfigQuery.h"
#include "net/wire/ServerTimeResponse.h"
#include "net/wire/UserDataGetRequest.h"
#include "net/wire/UserDataGetResponse.h"
#include "net/wire/UserDataSaveRequest.h"
#include "net/wire/WdConfig.h"

namespace servertest {
namespace {

using boost::beast::http::verb;
using server::ApiError;
using wire::ApiPath;

// Drives the HTTP layer from outside: a client sends requests to the fixture's running server, and
// the opened answer's message is compared with that of the expected refusal. Configuration
// requests carry an enciphered query in the address, while logins and saves carry an enciphered
// body. The cases spoil one layer at a time, from headers through Base64, cipher, UTF-8 and JSON
// to single fields, so each expected error shows which check stopped the request.
class TransportApi : public ServerFixture {
 protected:
  // The query is enciphered first and escaped second, because Base64 text can hold plus signs,
  // slashes and equals signs that would change meaning in an address. The request itself always
  // goes out through client_, so its headers name that client's application, whatever `by` is;
  // `by` supplies the key for the query and for opening the answer.
  wire::BaseModel Config(const std::string& query, const TestClient& by) {
    return by.Open(client_->Send(verb::get, client_->Target(ApiPath::kConfig) + "?en=" + wire::ConfigQuery::Escape(by.cipher().Encrypt(query)), ""));
  }
  std::string Query(const char* key) const { return wire::ConfigQuery::Plain(key, 103, AppId()); }
};

TEST_F(TransportApi, ConfigurationPayloadsComeThroughTheEncipheredQuery) {
  auto config = Data<wire::CommConfigInfo>(Config(Query("config"), *client_));
  wire::CommConfigBean bean;
  ASSERT_TRUE(config.value);
  EXPECT_EQ(wire::FromText(*config.value, bean), "");
  EXPECT_EQ(bean.paidui_number, 10);

  auto withdraw = Data<wire::CommConfigInfo>(Config(Query("withdraw"), *client_));
  wire::WdConfig tiers;
  // This has to be an ASSERT, since the search below dereferences the same optional.
  ASSERT_EQ(wire::FromText(withdraw.value.value_or(""), tiers), "");
  EXPECT_EQ(tiers.money_level.at(0).money.ToString(), "0.30");
  // Looks at the raw text as well as the parsed amount, so the payload itself must carry the two
  // decimals.
  EXPECT_NE(withdraw.value->find("0.30"), std::string::npos);

  // The operator's payload replaces the shipped one. Tests may share one PostgreSQL, so the
  // stored payload stays compatible with what the others read.
  const std::string stored = R"({"paidui_number":10,"note":")" + Unique() + "\"}";
  server_->storage().SetConfigPayload("config", stored);
  EXPECT_EQ(Data<wire::CommConfigInfo>(Config(Query("config"), *client_)).value, stored);
}

TEST_F(TransportApi, BadConfigurationQueriesAreRefused) {
  EXPECT_EQ(Config(Query("secrets"), *client_).message, MessageOf(ApiError::UnknownConfigKey));
  // Well formed and properly enciphered, but it names application 1 while the headers name the
  // client's own.
  EXPECT_EQ(Config("key=config&app_ver=103&app_id=1", *client_).message, MessageOf(ApiError::AppMismatch));
  EXPECT_EQ(Config("key=config", *client_).message, MessageOf(ApiError::BadQuery));
  EXPECT_EQ(Config("nonsense", *client_).message, MessageOf(ApiError::BadQuery));
  // Sent without enciphering. Unescaped it reads key=config, and an equals sign in the middle is
  // not Base64, so it fails before any deciphering.
  auto plain = client_->Send(verb::get, client_->Target(ApiPath::kConfig) + "?en=key%3Dconfig", "");
  EXPECT_EQ(client_->Open(plain).message, MessageOf(ApiError::NotBase64));
  auto none = client_->Send(verb::get, client_->Target(ApiPath::kConfig), "");
  EXPECT_EQ(client_->Open(none).message, MessageOf(ApiError::BadQuery));
  // A percent sign needs two hex digits. With only one the address cannot be unescaped, so the
  // refusal is about the query and not about Base64.
  auto cut = client_->Send(verb::get, client_->Target(ApiPath::kConfig) + "?en=%2", "");
  EXPECT_EQ(client_->Open(cut).message, MessageOf(ApiError::BadQuery));
}

TEST_F(TransportApi, TheServerClockIsTheServersOwn) {
  auto time = Data<wire::ServerTimeResponse>(client_->Open(client_->Send(verb::get, client_->Target(ApiPath::kServerTime), "")));
  // Exact equality works because the server answers from the fixture's clock, which the test reads
  // too.
  EXPECT_EQ(time.servertime, clock_->Now());
}

TEST_F(TransportApi, EachApplicationHasItsOwnKey) {
  auto debug = NewClient(1);
  auto time = Data<wire::ServerTimeResponse>(debug->Open(debug->Send(verb::get, debug->Target(ApiPath::kServerTime), "")));
  EXPECT_EQ(time.servertime, clock_->Now());
  // A body enciphered with the release key under the debug application's id does not open.
  // The body is fixed: under a wrong key one text in a few hundred still ends in valid
  // padding (and is then refused as text that is not UTF-8), so a random one made this flaky.
  auto reply = debug->Send(verb::post, debug->Target(ApiPath::kLogin), client_->cipher().Encrypt(wire::ToText(LoginRequest("d-wrong-key"))));
  EXPECT_EQ(debug->Open(reply).message, MessageOf(ApiError::BadCipher));
  // The body's app_id must be the header's.
  auto login = LoginRequest("d-" + Unique());
  // Post enciphers with the debug key, so this body opens correctly and only the app_id inside it
  // is left to disagree with the header.
  EXPECT_EQ(debug->Post(ApiPath::kLogin, login).message, MessageOf(ApiError::AppMismatch));
}

TEST_F(TransportApi, HeadersMustNameAKnownApplicationAndItsFixedValues) {
  // A valid login body, so the replaced header is the only reason for each refusal.
  const std::string body = client_->cipher().Encrypt(wire::ToText(LoginRequest("d-" + Unique())));
  struct Case {
    std::map<std::string, std::string> headers;
    ApiError error;
  };
  // Each case overrides one header, and an empty value makes Send leave that header out. The id
  // with a trailing letter shows that a number must be read to its end, not just as far as its
  // digits go.
  const Case cases[] = {
      {{{"app_id", ""}}, ApiError::UnknownApp},
      {{{"app_id", "99"}}, ApiError::UnknownApp},
      {{{"app_id", "10021x"}}, ApiError::UnknownApp},
      {{{"iv", "0000000000000000"}}, ApiError::BadIv},
      {{{"iv", ""}}, ApiError::BadIv},
      {{{"Pkg-Name", "com.other.game"}}, ApiError::BadPackage},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(client_->Open(client_->Send(verb::post, client_->Target(ApiPath::kLogin), body, c.headers)).message,
              MessageOf(c.error));
  }
}

TEST_F(TransportApi, BodiesThatDoNotDecodeAreRefusedClearly) {
  const auto& cipher = client_->cipher();
  std::string notJson = cipher.Encrypt(R"({"user_id":)");
  struct Case {
    std::string body;
    ApiError error;
  };
  // The byte C3 opens a two-byte UTF-8 sequence, but 28 is no continuation byte, so the text is
  // refused before its JSON is read. An array and a quoted platform are both valid JSON of the
  // wrong shape, hence BadField. The 2000 nested brackets are balanced, so it is their depth alone
  // that gets them refused as malformed.
  const Case cases[] = {
      {R"({"user_id":0})", ApiError::NotBase64},
      {"", ApiError::BadCipher},
      {"AAAAAAAAAAAAAAAAAAAAAA==", ApiError::BadCipher},
      {wire::AesCbcUtil("0123456789abcdef", client_->app().iv).Encrypt("{}"), ApiError::BadCipher},
      {cipher.Encrypt("{\"device_id\":\"\xC3\x28\"}"), ApiError::InvalidUtf8},
      {notJson, ApiError::MalformedJson},
      {cipher.Encrypt("[]"), ApiError::BadField},
      {cipher.Encrypt(R"({"platform":"0"})"), ApiError::BadField},
      {cipher.Encrypt(std::string(2000, '[') + std::string(2000, ']')), ApiError::MalformedJson},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(client_->Open(client_->Send(verb::post, client_->Target(ApiPath::kLogin), c.body)).message,
              MessageOf(c.error))
        << c.body.substr(0, 40);
  }
}

TEST_F(TransportApi, UnknownPathsWrongMethodsAndOversizedBodiesGetHttpStatuses) {
  auto unknown = client_->Send(verb::post, client_->Target("en/user/nothing"), "");
  EXPECT_EQ(unknown.status, 404);
  EXPECT_EQ(client_->Open(unknown).message, MessageOf(ApiError::UnknownEndpoint));
  EXPECT_EQ(client_->Send(verb::post, "/en/user/login", "").status, 404);  // outside the base path

  auto method = client_->Send(verb::get, client_->Target(ApiPath::kLogin), "");
  EXPECT_EQ(method.status, 405);
  EXPECT_EQ(client_->Open(method).message, MessageOf(ApiError::MethodNotAllowed));

  // One byte over the limit is the smallest body that must be refused. The filler is never
  // enciphered, because the size is refused before the content matters.
  auto big = client_->Send(verb::post, client_->Target(ApiPath::kSaveUserData), std::string(config_.http.body_limit_bytes + 1, 'A'));
  EXPECT_EQ(big.status, 413);
  EXPECT_EQ(client_->Open(big).message, MessageOf(ApiError::BodyTooLarge));
  // The connection closed after the refusal; the client opens a new one and carries on.
  EXPECT_EQ(client_->Post(ApiPath::kLogin, LoginRequest("d-" + Unique())).code, 0);
}

TEST_F(TransportApi, AFullSizeRecordFitsTheBodyLimit) {
  Player player = Login();
  wire::UserDataSaveRequest save;
  save.user_id = player.id;
  save.app_id = AppId();
  // The text around the padding takes 8 bytes in front and 2 behind, so with 12 subtracted the
  // record ends 2 bytes under the limit. The body sent is much larger than the record: its quotes
  // are escaped inside the outer JSON, and Base64 adds about a third.
  std::string record = R"({"pad":")" + std::string(config_.max_record_bytes - 12, 'x') + "\"}";
  ASSERT_LE(record.size(), config_.max_record_bytes);
  save.data = {{std::string("user_info"), record}};
  EXPECT_EQ(client_->Post(ApiPath::kSaveUserData, save, As(player)).code, 0);
}

}  // namespace
}  // namespace servertest
