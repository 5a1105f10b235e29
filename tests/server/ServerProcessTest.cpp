// The snackstreet-server program: announces its address, serves, and ends cleanly on SIGTERM.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <regex>

#include <gtest/gtest.h>

#include "ServerFixture.h"
#include "net/wire/ServerTimeResponse.h"

namespace servertest {
namespace {

// Reads one line from `fd`, waiting at most `seconds` for it.
std::string ReadLine(int fd, int seconds) {
  std::string line;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 1000) <= 0) continue;
    char c = 0;
    if (read(fd, &c, 1) != 1) break;
    if (c == '\n') return line;
    line += c;
  }
  return line;
}

TEST(ServerProcess, AnnouncesItsAddressAndDrainsOnSigterm) {
  auto folder = std::filesystem::temp_directory_path() / ("snack-process-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string db = "sqlite:" + (folder / "server.db").string();
  const std::string config = SourceFile("config/server.json");

  int out[2];
  ASSERT_EQ(pipe(out), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, STDERR_FILENO);
    execl(SNACK_SERVER_BINARY, SNACK_SERVER_BINARY, "--config", config.c_str(), "--listen", "127.0.0.1:0", "--db",
          db.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  const std::string line = ReadLine(out[0], 60);
  std::smatch match;
  ASSERT_TRUE(std::regex_match(line, match, std::regex(R"(listening on http://127\.0\.0\.1:(\d+))"))) << line;
  const auto port = static_cast<std::uint16_t>(std::stoi(match[1]));

  auto settings = server::ServerConfig::Load(config);
  TestClient client("127.0.0.1", port, settings.apps.at(0));
  auto answer = client.Open(client.Send(boost::beast::http::verb::get, client.Target(wire::ApiPath::kServerTime), ""));
  EXPECT_EQ(answer.code, 0) << answer.message;

  ASSERT_EQ(kill(child, SIGTERM), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  close(out[0]);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace servertest
