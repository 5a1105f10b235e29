// The shipped settings and the error-text table that goes with the server's refusals.
#include <fstream>
#include <set>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ServerFixture.h"
#include "app/ApiError.h"
#include "app/ServerConfig.h"
#include "net/wire/CommConfigBean.h"
#include "net/wire/WdConfig.h"

namespace {

using servertest::SourceFile;

// Returns the whole file as text. A file that can't be opened gives an empty string, which the
// JSON parser then rejects with an exception, so the calling test still fails.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ServerConfig, ShippedSettingsLoadWithTheirPayloads) {
  auto config = server::ServerConfig::Load(SourceFile("config/server.json"));
  // The cases in the next test index applications 0 and 1, so they too depend on the shipped file
  // having two.
  ASSERT_EQ(config.apps.size(), 2u);
  for (const auto& app : config.apps) {
    EXPECT_EQ(app.key.size(), 16u);
    EXPECT_EQ(app.iv.find_first_not_of("0123456789"), std::string::npos);
  }
  EXPECT_EQ(config.api_base_path, "/api/");
  EXPECT_TRUE(config.cache_tables.contains("table0"));
  EXPECT_TRUE(config.rewards.contains(801));

  wire::CommConfigBean bean;
  // FromText returns an error text, empty on success; comparing with "" makes a failure print the
  // reason.
  EXPECT_EQ(wire::FromText(config.default_payloads.at("config"), bean), "");
  wire::WdConfig withdraw;
  ASSERT_EQ(wire::FromText(config.default_payloads.at("withdraw"), withdraw), "");
  // Must stop the test here, because front() on an empty list is undefined.
  ASSERT_FALSE(withdraw.money_level.empty());
  // The amount has to keep its trailing zero when printed: "0.30", not "0.3".
  EXPECT_EQ(withdraw.money_level.front().money.ToString(), "0.30");
}

TEST(ServerConfig, RefusesBrokenSettingsByName) {
  const std::string shipped = ReadFile(SourceFile("config/server.json"));
  // One edit to the shipped settings, and a word the resulting error must contain so that the
  // operator can find the broken setting.
  struct Case {
    std::function<void(nlohmann::json&)> change;
    const char* mention;
  };
  // Examples of what is refused: a second application reusing the first one's app_id, or a reset
  // hour of 24, just past the last hour of the day.
  const Case cases[] = {
      {[](nlohmann::json& j) { j.erase("applications"); }, "applications"},
      {[](nlohmann::json& j) { j["applications"][0]["key"] = "short"; }, "16-character"},
      {[](nlohmann::json& j) { j["applications"][1]["app_id"] = j["applications"][0]["app_id"]; }, "twice"},
      {[](nlohmann::json& j) { j["records"]["cache_tables"]["table0"] = 24; }, "table0"},
      {[](nlohmann::json& j) { j["money"]["rewards"][0]["max_units"] = -1; }, "reward"},
      {[](nlohmann::json& j) { j["wechat"]["api_host"] = 5; }, "api_host"},
  };
  for (const auto& c : cases) {
    // Parsed afresh for each case, so that one edit never carries over and every error has a
    // single cause.
    auto json = nlohmann::json::parse(shipped);
    c.change(json);
    try {
      server::ServerConfig::Parse(json.dump());
      // Reached only when Parse accepted the broken settings. Any exception other than ConfigError
      // is not caught here and fails the test.
      ADD_FAILURE() << "accepted: " << c.mention;
    } catch (const server::ConfigError& e) {
      EXPECT_NE(std::string(e.what()).find(c.mention), std::string::npos) << e.what();
    }
  }
}

// On SQLite the one writer thread keeps a CPU of its own; a setting is taken as it stands.
TEST(ServerConfig, NetworkThreadsLeaveTheSqliteWriterACpu) {
  // A setting of 0 means derive the count from the CPUs: 8 give 7 threads on SQLite and 8
  // otherwise, but one CPU still gives 1. A setting of 12 stays 12 even on 2 CPUs.
  struct Case {
    int setting;
    bool sqlite;
    int cpus;
    int threads;
  } cases[] = {
      {0, true, 8, 7}, {0, false, 8, 8}, {0, true, 1, 1}, {0, false, 1, 1}, {5, true, 8, 5}, {12, false, 2, 12},
  };
  for (const auto& c : cases) {
    server::HttpSettings http;
    http.threads = c.setting;
    EXPECT_EQ(server::NetworkThreads(http, c.sqlite, c.cpus), c.threads)
        << "setting " << c.setting << (c.sqlite ? " on SQLite" : " on PostgreSQL") << " with " << c.cpus << " CPUs";
  }
}

TEST(ErrorCodeTable, HasOneRowPerServerRefusalAndTheClientMessages) {
  auto table = nlohmann::json::parse(ReadFile(SourceFile("assets/Tables/ErrorCodeTable.json")));
  // Maps each row's message to its code; the loop below looks refusals up by message. Ids and
  // messages must be unique, which the insertions check through their second result.
  std::map<std::string, std::int64_t> codeOf;
  std::set<std::int64_t> ids;
  for (const auto& row : table) {
    ASSERT_TRUE(row.at("Content").is_string());
    EXPECT_FALSE(row.at("Content").get<std::string>().empty());
    EXPECT_TRUE(ids.insert(row.at("Id").get<std::int64_t>()).second) << row.dump();
    EXPECT_TRUE(codeOf.emplace(row.at("Message").get<std::string>(), row.at("Code").get<std::int64_t>()).second)
        << "two rows for " << row.dump();
  }
  // Catches two server errors sharing one code, which the lookup by message would not notice.
  std::set<std::int32_t> codes;
  for (const auto& info : server::kApiErrors) {
    EXPECT_TRUE(codes.insert(server::Code(info.error)).second) << info.message;
    auto row = codeOf.find(std::string(info.message));
    // Stops before row is dereferenced when the table lacks the message.
    ASSERT_NE(row, codeOf.end()) << "no row for " << info.message;
    EXPECT_EQ(row->second, server::Code(info.error)) << info.message;
  }
  // These two are checked for presence only; their codes are left open.
  EXPECT_TRUE(codeOf.contains("网络错误"));
  EXPECT_TRUE(codeOf.contains("解析错误"));
}

}  // namespace
