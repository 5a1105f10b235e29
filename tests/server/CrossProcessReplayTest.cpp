// Two snackstreet-server processes on one store, as behind one proxy: on PostgreSQL and on one
// SQLite file. A signed request's id is used once per session whichever process sees it, so a
// request sent again through the other process is refused and changes nothing.
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "ServerFixture.h"
#include "net/wire/UserDataGetRequest.h"
#include "net/wire/UserDataGetResponse.h"
#include "net/wire/UserDataSaveRequest.h"
#include "support/ServerProcess.h"

namespace servertest {
namespace {

using server::ApiError;
using wire::ApiPath;

// Starts two server processes on one settings file and one database, then sends signed requests
// through one process and repeats their ids through the other. SetUp picks the database from the
// test parameter, writes the settings into a folder of its own and starts both processes.
// Client(0) and Client(1) then talk to one process each. The session opened through the first
// process is used on both, so what one process records about it has to be visible to the other.
class CrossProcessReplay : public testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    // The process id and the counter keep folders, device ids and request ids apart between the
    // two parameter runs and between test programs running at once.
    static std::atomic<int> counter{0};
    stem_ = std::to_string(getpid()) + "-" + std::to_string(++counter);
    folder_ = std::filesystem::temp_directory_path() / ("snack-replay-" + stem_);
    std::filesystem::create_directories(folder_);
    if (GetParam() == "sqlite") {
      // The file sits in the test's own folder, so it starts empty and goes away with the folder.
      database_ = "sqlite:" + (folder_ / "server.db").string();
    } else {
      const char* pg = std::getenv("SNACK_TEST_PG_URL");
      // A skip returns from SetUp before the processes start, but TearDown still runs, so it has
      // to cope with processes that were never started.
      if (!pg || !*pg) GTEST_SKIP() << "SNACK_TEST_PG_URL is not set";
      database_ = pg;
    }
    server::ServerLog::SetQuiet(true);
    std::ifstream in(SourceFile("config/server.json"));
    nlohmann::ordered_json settings = nlohmann::ordered_json::parse(in);
    settings["http"]["threads"] = 2;
    // Real-clock processes on a database other tests share: no sweeps, no address limit.
    settings["admin"]["housekeeping_interval_seconds"] = 0;
    settings["rate_limits"]["account_creation"]["per_address"] = 0;
    const std::string configPath = (folder_ / "server.json").string();
    std::ofstream(configPath) << settings.dump(2);
    // Read back from the file the processes get, so Client signs in with the same app entry they
    // know.
    config_ = server::ServerConfig::Load(configPath);
    for (auto& process : processes_) {
      ASSERT_TRUE(process.Start(SNACK_SERVER_BINARY, configPath, database_)) << process.announced();
    }
  }

  void TearDown() override {
    // The processes stop first because the SQLite file they hold open is in the folder removed
    // next. The error_code overload keeps a failed removal from throwing out of TearDown.
    for (auto& process : processes_) process.Stop();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  TestClient Client(std::size_t process) { return TestClient("127.0.0.1", processes_[process].port(), config_.apps.at(0)); }

  std::string stem_;
  std::filesystem::path folder_;
  std::string database_;
  server::ServerConfig config_;
  testsupport::ServerProcess processes_[2];
};

TEST_P(CrossProcessReplay, ARequestIdUsedThroughOneProcessIsRefusedByTheOther) {
  TestClient first = Client(0);
  TestClient second = Client(1);
  wire::CommLoginRequest login;
  login.app_id = config_.apps.at(0).app_id;
  login.device_id = "replay-" + stem_;
  wire::CommLoginResponse account;
  ASSERT_EQ(first.Post(ApiPath::kLogin, login).DataAs(account), "");
  const std::string token = account.session_token.value_or("");

  // Record and request id are both parameters, so a call can be repeated exactly or sent with a
  // new id.
  auto save = [&](TestClient& client, const char* record, const std::string& requestId) {
    wire::UserDataSaveRequest request;
    request.user_id = account.ID;
    request.app_id = login.app_id;
    request.data = {{std::string("user_info"), std::string(record)}};
    return client.Post(ApiPath::kSaveUserData, request, {token, requestId});
  };
  ASSERT_EQ(save(first, R"({"Gold":1})", "save-" + stem_).code, 0);
  // Success here shows that the second process accepts this session, so the refusal below comes
  // from the repeated id.
  ASSERT_EQ(save(second, R"({"Gold":2})", "save-next-" + stem_).code, 0);
  // The first save once more, through the other process: refused, the newer record stays.
  EXPECT_EQ(save(second, R"({"Gold":1})", "save-" + stem_).message, MessageOf(ApiError::RequestReplayed));

  wire::UserDataGetRequest get;
  get.user_id = account.ID;
  get.app_id = login.app_id;
  get.key = {"user_info"};
  wire::UserDataGetResponse stored;
  ASSERT_EQ(first.Post(ApiPath::kGetUserData, get, {token, "get-" + stem_}).DataAs(stored), "");
  ASSERT_EQ(stored.data.size(), 1u);
  // Read through the first process, written through the second: a replay that had been carried out
  // would show Gold 1.
  EXPECT_EQ(stored.data.front().data_v, std::optional<std::string>(R"({"Gold":2})"));
  // Ids of reads are used up as well, not just those of saves.
  EXPECT_EQ(second.Post(ApiPath::kGetUserData, get, {token, "get-" + stem_}).message,
            MessageOf(ApiError::RequestReplayed));
}

// SetUp compares the parameter with "sqlite" alone; another value takes the PostgreSQL branch.
INSTANTIATE_TEST_SUITE_P(Backends, CrossProcessReplay, testing::Values("sqlite", "postgresql"));

}  // namespace
}  // namespace servertest
