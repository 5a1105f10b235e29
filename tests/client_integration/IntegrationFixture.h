#pragma once
// The real client (transport, server API, records, player state) against a real game
// server: the embedded one on a manual clock, or snackstreet-server as its own process.
// Client and server restart on the same user data folder and the same database file.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>

#include "app/Clock.h"
#include "data/records/ClientServices.h"
#include "data/records/DataManager.h"
#include "data/records/UserNetData.h"
#include "net/embedded/EmbeddedServer.h"
#include "netclient/ClientFixture.h"

namespace clienttest {

class IntegrationFixture : public ClientFixture {
 protected:
  static constexpr std::int64_t kStart = 1766455200;  // 2025-12-23 10:00 in UTC+8

  void SetUp() override {
    ClientFixture::SetUp();
    clock = std::make_shared<server::ManualClock>(kStart);
    ClientServices::Install();
  }
  void TearDown() override {
    StopWorld();
    embedded.reset();
    StopProcess();
    ClientServices::Uninstall();
    ClientFixture::TearDown();
  }

  void StartEmbedded() {
    auto options = EmbeddedServer::FromSettings(Config::Instance()->settings(), folder);
    options.clock = clock;
    embedded = std::make_unique<EmbeddedServer>(options);
    embedded->Start();
  }
  void StopEmbedded() { embedded.reset(); }

  // snackstreet-server on a free port with its store in the test folder.
  void StartProcess() {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const std::string config = SourceFile("config/server.json");
    const std::string db = "sqlite:" + (folder / "process.db").string();
    child = fork();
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
    close(out[0]);
    std::smatch match;
    ASSERT_TRUE(std::regex_match(line, match, std::regex(R"(listening on (http://127\.0\.0\.1:\d+))"))) << line;
    Config::SetEmbeddedBaseUrl(match[1].str() + "/api/");
  }
  void StopProcess() {
    if (child <= 0) return;
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    child = -1;
  }

  // Logs in and installs the three records, as start-up does.
  wire::CommLoginResponse LoginAndLoad() {
    std::optional<wire::CommLoginResponse> login;
    bool answered = false;
    CommHttpManager::Instance()->login([&](bool success, std::optional<wire::CommLoginResponse> data) {
      answered = true;
      if (success) login = data;
    });
    EXPECT_TRUE(PumpUntil([&] { return answered; }));
    EXPECT_TRUE(login.has_value());
    int loaded = 0;
    UserNetData::Instance()->FetchUserInfo([&](bool found) { ++loaded, infoFound = found; });
    UserNetData::Instance()->FetchUserCache0([&](bool found) { ++loaded, cache0Found = found; });
    UserNetData::Instance()->FetchUserCache21([&](bool) { ++loaded; });
    EXPECT_TRUE(PumpUntil([&] { return loaded == 3; }));
    return login.value_or(wire::CommLoginResponse{});
  }

  void WaitSaved() {
    EXPECT_TRUE(PumpUntil([] { return !UserNetData::Instance()->SavePending(); }));
  }

  void RestartClient() {
    StopWorld();
    StartWorld();
  }

  std::shared_ptr<server::ManualClock> clock;
  std::unique_ptr<EmbeddedServer> embedded;
  pid_t child = -1;
  bool infoFound = false;
  bool cache0Found = false;

 private:
  static std::string ReadLine(int fd, int seconds) {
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
};

}  // namespace clienttest
