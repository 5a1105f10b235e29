// Records and cache tables over real HTTP.
#include <thread>
#include <vector>

#include "ServerFixture.h"
#include "net/wire/CacheUserGetRequest.h"
#include "net/wire/CacheUserGetResponse.h"
#include "net/wire/CacheUserSaveRequest.h"
#include "net/wire/UserDataGetRequest.h"
#include "net/wire/UserDataGetResponse.h"
#include "net/wire/UserDataSaveRequest.h"

namespace servertest {
namespace {

using server::ApiError;
using wire::ApiPath;

// Logs one player in before each test. The helpers below build their requests from player_ and
// hand back the raw answer, so a test can check a refusal's message or unpack the payload with
// Data, which also expects code 0.
class RecordApi : public ServerFixture {
 protected:
  // The base SetUp has to run first: Login posts through client_, which exists only once the
  // server has started.
  void SetUp() override {
    ServerFixture::SetUp();
    player_ = Login();
  }

  // Sends the entries as given, without checking them, so malformed ones reach the server too.
  wire::BaseModel Save(std::vector<wire::UserData> entries) {
    wire::UserDataSaveRequest save;
    save.user_id = player_.id;
    save.app_id = AppId();
    save.data = std::move(entries);
    return client_->Post(ApiPath::kSaveUserData, save, As(player_));
  }

  wire::BaseModel Get(std::vector<std::string> keys) {
    wire::UserDataGetRequest get;
    get.user_id = player_.id;
    get.app_id = AppId();
    get.key = std::move(keys);
    return client_->Post(ApiPath::kGetUserData, get, As(player_));
  }

  // The value goes in as a single entry under the key "user". The hour is passed on in the
  // request, but the reset tests below show that the table's configured hour decides.
  wire::BaseModel SaveCache(const std::string& table, const std::string& value, int hour = 0) {
    wire::CacheUserSaveRequest save;
    save.user_id = player_.id;
    save.app_id = AppId();
    save.hour = hour;
    save.table_name = table;
    save.data = {{std::string("user"), value}};
    return client_->Post(ApiPath::kSaveCache, save, As(player_));
  }

  wire::BaseModel GetCache(const std::string& table) {
    wire::CacheUserGetRequest get;
    get.user_id = player_.id;
    get.app_id = AppId();
    get.table_name = table;
    return client_->Post(ApiPath::kGetCache, get, As(player_));
  }

  // Whoever the helpers act for. A test may assign another logged-in player here to redirect them.
  Player player_;
};

TEST_F(RecordApi, ARecordComesBackAsItWasSavedAndTheLastSaveWins) {
  // A known key that was never saved is no error: the answer has code 0 and an empty list.
  EXPECT_TRUE(Data<wire::UserDataGetResponse>(Get({"user_info"})).data.empty());
  // Compared below as text, not as parsed JSON. A server that re-serialised the record could turn
  // 0.30 into 0.3 and would be caught.
  const std::string first = R"({"Gold":500,"money":0.30,"名字":"小吃街"})";
  ASSERT_EQ(Save({{std::string("user_info"), first}}).code, 0);
  auto got = Data<wire::UserDataGetResponse>(Get({"user_info"}));
  ASSERT_EQ(got.data.size(), 1u);
  EXPECT_EQ(got.data[0].data_k, "user_info");
  EXPECT_EQ(got.data[0].data_v, first);
  ASSERT_EQ(Save({{std::string("user_info"), std::string(R"({"Gold":600})")}}).code, 0);
  EXPECT_EQ(Data<wire::UserDataGetResponse>(Get({"user_info"})).data.at(0).data_v, R"({"Gold":600})");
}

TEST_F(RecordApi, SavesOnManyConnectionsAtOnceAreEachAnsweredAndEveryRecordKeepsItsLastSave) {
  // Eight connections on two network threads: their saves share group commits, and each
  // answer has to find its way back to its own connection.
  constexpr int kConnections = 8;
  constexpr int kSaves = 20;
  std::vector<Player> players;
  // Logins run one after another on the shared client_, before any thread starts. From then on the
  // threads only read players.
  for (int c = 0; c < kConnections; ++c) players.push_back(Login());
  // One counter per connection. Each thread writes only its own element and the test reads them
  // after the joins, so no lock is needed.
  std::vector<int> answered(kConnections, 0);
  std::vector<std::thread> connections;
  for (int c = 0; c < kConnections; ++c) {
    // c is captured by value because the loop goes on changing it; the rest is by reference and
    // outlives the threads, which are joined below.
    connections.emplace_back([&, c] {
      auto client = NewClient();
      for (int i = 0; i < kSaves; ++i) {
        wire::UserDataSaveRequest save;
        save.user_id = players[c].id;
        save.app_id = AppId();
        // The number tells connection and save apart, since kSaves is far below 1000: connection
        // 3, save 7 writes 3007.
        save.data = {{std::string("user_info"), R"({"Gold":)" + std::to_string(c * 1000 + i) + "}"}};
        if (client->Post(ApiPath::kSaveUserData, save, As(players[c])).code == 0) ++answered[c];
      }
    });
  }
  for (auto& connection : connections) connection.join();
  for (int c = 0; c < kConnections; ++c) {
    EXPECT_EQ(answered[c], kSaves) << "connection " << c;
    // Get asks as player_, so each round reads another player's record. For connection 2 the last
    // save is 2 * 1000 + 20 - 1 = 2019.
    player_ = players[c];
    EXPECT_EQ(Data<wire::UserDataGetResponse>(Get({"user_info"})).data.at(0).data_v,
              R"({"Gold":)" + std::to_string(c * 1000 + kSaves - 1) + "}");
  }
}

TEST_F(RecordApi, RefusesRecordsThatAreNotSmallJsonObjectsUnderAKnownKey) {
  // Valid JSON whose padding alone fills the limit; the 10 characters around it push it over, so
  // size is the only ground for refusal.
  const std::string big = R"({"pad":")" + std::string(config_.max_record_bytes, 'x') + "\"}";
  struct Case {
    std::vector<wire::UserData> entries;
    ApiError error;
  };
  // Each case breaks one rule: unknown key, an array, cut-off JSON, no value, no key, too large,
  // no entries, and one entry more than a request may hold.
  const Case cases[] = {
      {{{std::string("secret_key"), std::string("{}")}}, ApiError::UnknownKey},
      {{{std::string("user_info"), std::string("[1,2]")}}, ApiError::RecordNotObject},
      {{{std::string("user_info"), std::string("{\"Gold\":")}}, ApiError::RecordNotObject},
      {{{std::string("user_info"), std::nullopt}}, ApiError::MissingField},
      {{{std::nullopt, std::string("{}")}}, ApiError::MissingField},
      {{{std::string("user_info"), big}}, ApiError::RecordTooLarge},
      {{}, ApiError::MissingField},
      {std::vector<wire::UserData>(config_.max_entries_per_request + 1, {std::string("user_info"), std::string("{}")}),
       ApiError::TooManyEntries},
  };
  for (const auto& c : cases) EXPECT_EQ(Save(c.entries).message, MessageOf(c.error));
  EXPECT_EQ(Get({"secret_key"}).message, MessageOf(ApiError::UnknownKey));
  // Most of the refused saves named user_info, so an empty answer shows that none of them left a
  // record behind.
  EXPECT_TRUE(Data<wire::UserDataGetResponse>(Get({"user_info"})).data.empty());
}

TEST_F(RecordApi, CacheEntriesLastUntilTheTablesNextResetHour) {
  // The clock starts at 10:00 server time.
  ASSERT_EQ(SaveCache("table0", R"({"TodayCollectCount":19})").code, 0);
  // If the 9 sent here counted, the entry would outlive 03:00 and the last check of this test
  // would fail.
  ASSERT_EQ(SaveCache("table9", R"({})", 9).code, 0);  // the table's own hour (03:00) rules
  auto cached = Data<wire::CacheUserGetResponse>(GetCache("table0"));
  ASSERT_EQ(cached.data.size(), 1u);
  EXPECT_EQ(cached.data[0].data_k, "user");
  EXPECT_EQ(cached.data[0].data_v, R"({"TodayCollectCount":19})");

  // Advances add up from 10:00. Checking one second before midnight and then midnight itself pins
  // the reset to the exact second.
  clock_->Advance(14 * 3600 - 1);  // 23:59:59
  EXPECT_EQ(Data<wire::CacheUserGetResponse>(GetCache("table0")).data.size(), 1u);
  clock_->Advance(1);  // midnight
  EXPECT_TRUE(Data<wire::CacheUserGetResponse>(GetCache("table0")).data.empty());
  // Midnight clears table0 only; table9 keeps its entry until its own hour, which shows that
  // tables expire independently.
  EXPECT_EQ(Data<wire::CacheUserGetResponse>(GetCache("table9")).data.size(), 1u);
  clock_->Advance(3 * 3600);  // 03:00
  EXPECT_TRUE(Data<wire::CacheUserGetResponse>(GetCache("table9")).data.empty());
}

TEST_F(RecordApi, CacheTablesMustBeConfiguredAndHoldObjects) {
  EXPECT_EQ(SaveCache("table5", "{}").message, MessageOf(ApiError::UnknownTable));
  EXPECT_EQ(GetCache("users").message, MessageOf(ApiError::UnknownTable));
  // A bare string is valid JSON but no object. The read after it confirms that the refused save
  // stored nothing.
  EXPECT_EQ(SaveCache("table0", "\"text\"").message, MessageOf(ApiError::RecordNotObject));
  EXPECT_TRUE(Data<wire::CacheUserGetResponse>(GetCache("table0")).data.empty());
}

}  // namespace
}  // namespace servertest
