#pragma once
// The game's start against the embedded game server: a private user data folder (fresh
// preferences), SQLite in it, the root UI node "Canvas", a recording audio backend, a
// stand-in main panel and recorders for the street's start and for opened addresses.
// StartGame places the entry component in the scene; RestartGame is a new process on the
// same folder and database.

#include <memory>
#include <string>
#include <vector>

#include "app/Clock.h"
#include "data/records/ClientServices.h"
#include "engine/AudioBackend.h"
#include "engine/Button.h"
#include "engine/RecordingAudioBackend.h"
#include "framework/DialogMgr.h"
#include "framework/PanelMgr.h"
#include "framework/ViewRegistry.h"
#include "net/client/NetWorkeTemp.h"
#include "net/embedded/EmbeddedServer.h"
#include "netclient/ClientFixture.h"
#include "screens/Main.h"
#include "screens/PanelLoading.h"

namespace startuptest {

// The main panel of another screen set; only its arrival matters here.
class StandInPanelMain : public PanelBase {
  SNACK_VIEW(StandInPanelMain)
 protected:
  void OnInitFront() override {
    PanelBase::OnInitFront();
    SetType(PanelName::PanelMain);
  }
};

// Writes down every start step loading asks for, with the stage count at that moment.
class RecordingHooks final : public StartupHooks {
 public:
  void GamesInit() override { Note("GamesInit"); }
  void AIMgrInit() override { Note("AIMgr.Init"); }
  void InitShopControl() override { Note("InitShopControl"); }
  void ReceptionInit(base::DateTime) override { Note("ReceptionControl.Init"); }
  void AdManagerInit() override { Note("AdManager.Init"); }
  void InitSign() override { Note("InitSign"); }
  void InitTimeSign() override { Note("InitTimeSign"); }

  std::vector<std::string> calls;

 private:
  void Note(const char* step) { calls.emplace_back(step); }
};

class StartupTest : public clienttest::ClientFixture {
 protected:
  static constexpr std::int64_t kServerStart = 1766455200;

  void SetUp() override {
    audio = static_cast<engine::RecordingAudioBackend*>(
        engine::AudioBackend::Install(std::make_unique<engine::RecordingAudioBackend>()));
    ClientFixture::SetUp();
    serverClock = std::make_shared<server::ManualClock>(kServerStart);
    auto options = EmbeddedServer::FromSettings(Config::Instance()->settings(), folder);
    options.clock = serverClock;
    server = std::make_unique<EmbeddedServer>(options);
    server->Start();
    PrepareWorld();
  }
  void TearDown() override {
    CommHttpClient::SetTransportOverride(nullptr);
    StopWorld();
    server.reset();
    PanelLoading::SetHooks(nullptr);
    Main::SetUrlOpener(nullptr);
    NetWorkeTemp::SetDialog(nullptr);
    ClientServices::Uninstall();
    ClientFixture::TearDown();
    engine::AudioBackend::Install(nullptr);
  }

  // What the application does around the entry component: the client's layers wired, the
  // root UI node, and the recorders.
  void PrepareWorld() {
    ClientServices::Install();
    hooks = std::make_shared<RecordingHooks>();
    PanelLoading::SetHooks(hooks);
    opened.clear();
    Main::SetUrlOpener([this](std::string_view url) { opened.emplace_back(url); });
    canvas = engine->scene().CreateRoot("Canvas");
    canvas->rect().sizeDelta = {720, 1280};
  }

  // The start scene: the entry component, then the first frame (its scene start).
  void StartGame() {
    engine->scene().CreateRoot("Main")->AddComponent<Main>();
    ViewRegistry::RegisterPanel<StandInPanelMain>(PanelName::PanelMain);
    engine->Step();
  }

  // A new process on the same folder, before its start scene runs.
  void RestartGameWithoutStart() {
    CommHttpClient::SetTransportOverride(nullptr);
    StopWorld();
    StartWorld();
    PrepareWorld();
  }
  void RestartGame() {
    RestartGameWithoutStart();
    StartGame();
  }

  PanelLoading* Loading() const { return dynamic_cast<PanelLoading*>(PanelMgr::Instance()->Find(PanelName::PanelLoading)); }
  bool MainPanelShown() const {
    PanelBase* shown = PanelMgr::Instance()->current();
    return shown && shown->type() == PanelName::PanelMain;
  }
  engine::Node* Prompt() const { return engine->scene().FindNode("Vc"); }
  bool PromptShown() const { return Prompt() && Prompt()->activeSelf(); }

  void Click(const char* nodeName) {
    engine::Node* n = engine->scene().FindNode(nodeName);
    ASSERT_NE(n, nullptr) << nodeName;
    auto* button = n->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr) << nodeName;
    button->Click();
  }

  // Names of the product-analytics calls of one kind, in order.
  std::vector<std::string> Tracked(const char* call = "track") const {
    std::vector<std::string> names;
    for (const auto& line : analytics->Calls("tga", call)) names.push_back(line.value("name", ""));
    return names;
  }
  // Plays of the street's music since the test began.
  int MusicStarts() const {
    int n = 0;
    for (const auto& call : audio->Calls())
      n += call.kind == engine::RecordingAudioBackend::CallKind::Play && call.file.stem() == "bgbgm";
    return n;
  }
  bool Sent(const std::string& name, const char* call = "track") const {
    for (const auto& n : Tracked(call))
      if (n == name) return true;
    return false;
  }

  engine::RecordingAudioBackend* audio = nullptr;
  std::shared_ptr<server::ManualClock> serverClock;
  std::unique_ptr<EmbeddedServer> server;
  std::shared_ptr<RecordingHooks> hooks;
  std::vector<std::string> opened;
  engine::Node* canvas = nullptr;
};

}  // namespace startuptest
