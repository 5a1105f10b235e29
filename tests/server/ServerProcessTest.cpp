// The snackstreet-server program: announces its address, serves, and ends cleanly on SIGTERM.
#include <sys/wait.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "ServerFixture.h"
#include "net/wire/ServerTimeResponse.h"
#include "support/ServerProcess.h"

namespace servertest {
namespace {

// Runs the built server binary as a child process on a scratch SQLite file, then talks to it over
// HTTP as a game client would. The port, database and metrics address are read back from the
// process, so they mean something only once Start has succeeded. Stop ends the process and hands
// back the raw wait status.
TEST(ServerProcess, AnnouncesItsAddressDatabaseAndMetricsAndDrainsOnSigterm) {
  auto folder = std::filesystem::temp_directory_path() / ("snack-process-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string db = "sqlite:" + (folder / "server.db").string();
  const std::string config = SourceFile("config/server.json");

  testsupport::ServerProcess process;
  ASSERT_TRUE(process.Start(SNACK_SERVER_BINARY, config, db)) << process.announced();
  const auto port = process.port();
  EXPECT_EQ(process.database(), db);
  // A search from position 0 that returns 0 means the address starts with the loopback prefix.
  EXPECT_EQ(process.metrics_url().rfind("http://127.0.0.1:", 0), 0u) << process.metrics_url();

  auto settings = server::ServerConfig::Load(config);
  TestClient client("127.0.0.1", port, settings.apps.at(0));
  auto answer = client.Open(client.Send(boost::beast::http::verb::get, client.Target(wire::ApiPath::kServerTime), ""));
  EXPECT_EQ(answer.code, 0) << answer.message;

  const auto status = process.Stop();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFEXITED(*status));
  // The exit code is meaningful only after WIFEXITED.
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace servertest
