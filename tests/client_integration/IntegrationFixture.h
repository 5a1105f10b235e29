#pragma once
// The real client (transport, server API, records, player state) against a real game
// server: the embedded one on a manual clock, or snackstreet-server as its own process.
// Client and server restart on the same user data folder and the same database file.



#include "app/Clock.h"
#include "data/records/ClientServices.h"
#include "data/records/DataManager.h"
#include "data/records/UserNetData.h"
#include "net/embedded/EmbeddedServer.h"
#include "netclient/ClientFixture.h"
#include "support/ServerProcess.h"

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
    process = std::make_unique<testsupport::ServerProcess>();
    ASSERT_TRUE(process->Start(SNACK_SERVER_BINARY, SourceFile("config/server.json"),
                               "sqlite:" + (folder / "process.db").string()))
        << process->announced();
    Config::SetEmbeddedBaseUrl(process->url() + "/api/");
  }
  void StopProcess() { process.reset(); }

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
  std::unique_ptr<testsupport::ServerProcess> process;
  bool infoFound = false;
  bool cache0Found = false;

};

}  // namespace clienttest
