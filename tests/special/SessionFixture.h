#pragma once
// A real game session for the special customers and the hot sale: the start scene the app
// builds ("Games", the root UI node "Canvas", the entry component) against the embedded game
// server, past the agreement and onto the main panel. Rewarded videos are granted at once
// (the "ads.show_ads" setting off), so what a granted video pays is what is tested; every
// cash claim is answered by the real server.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/records/ClientServices.h"
#include "data/records/DataManager.h"
#include "engine/AudioBackend.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/RecordingAudioBackend.h"
#include "framework/DialogMgr.h"
#include "framework/FrameworkComponents.h"
#include "framework/PanelMgr.h"
#include "framework/ViewRegistry.h"
#include "host/AndroidManager.h"
#include "net/client/CommHttpClient.h"
#include "net/client/EngineHttpTransport.h"
#include "net/embedded/EmbeddedServer.h"
#include "netclient/ClientFixture.h"
#include "screens/Main.h"
#include "screens/PanelMain.h"
#include "street/AIMgr.h"
#include "street/Customer.h"

namespace specialtest {

class SessionTest : public clienttest::ClientFixture {
 protected:
  void SetUp() override {
    audio = static_cast<engine::RecordingAudioBackend*>(
        engine::AudioBackend::Install(std::make_unique<engine::RecordingAudioBackend>()));
    ClientFixture::SetUp();
    AndroidManager::SetToastObserver([this](std::string_view text) { toasts.emplace_back(text); });
    UseSettings([](nlohmann::json& settings) { settings["ads"]["show_ads"] = false; });
    server = std::make_unique<EmbeddedServer>(EmbeddedServer::FromSettings(Config::Instance()->settings(), folder));
    server->Start();
    FrameworkComponents::Register();
    ViewRegistry::RegisterComponents();
    ClientServices::Install();
    // The game's own transport, kept here so that a test can wait for every answer.
    transport = std::make_shared<EngineHttpTransport>(engine->mainThread());
    CommHttpClient::SetTransportOverride(transport);
    Main::SetUrlOpener([](std::string_view) {});
    auto& scene = engine->scene();
    scene.CreateRoot("Games");
    engine::Node* canvas = scene.CreateRoot("Canvas");
    canvas->rect().sizeDelta = {720, 1280};
    canvas->AddComponent<engine::Canvas>()->sortingLayerName = "UI";
    scene.CreateRoot("Main")->AddComponent<Main>();
  }

  void TearDown() override {
    engine->scene().Clear();
    CommHttpClient::SetTransportOverride(nullptr);
    transport.reset();  // its client ends while the engine it answers on is still there
    server.reset();
    Main::SetUrlOpener(nullptr);
    ClientServices::Uninstall();
    AndroidManager::SetToastObserver(nullptr);
    ClientFixture::TearDown();
    engine::AudioBackend::Install(nullptr);
  }

  // Start-up to the main panel, the agreement accepted.
  void ReachMainPanel() {
    ASSERT_TRUE(PumpUntil([&] {
      engine::Node* prompt = engine->scene().FindNode("Vc");
      return prompt && prompt->activeSelf();
    }, 60));
    Click("Btn_Go");
    ASSERT_TRUE(PumpUntil([&] { return PanelMain::Instacne.Get() != nullptr; }, 60));
  }

  // Game seconds on the virtual clock, server answers delivered as they come.
  void Play(double seconds) {
    const auto steps = static_cast<int64_t>(seconds / engine::Engine::kFixedStep + 0.5);
    for (int64_t i = 0; i < steps; ++i) {
      engine->Step();
      if (i % 30 == 0) std::this_thread::yield();
    }
  }
  // Waits (in real time, stepping the game) until no request is left in flight.
  bool Settle(const std::function<bool()>& done) { return PumpUntil(done, 30); }
  // Steps the game until every request sent so far is answered and its answer handled: the
  // game steps far faster than the server answers.
  bool AllAnswered() {
    return PumpUntil([&] { return transport->client().InFlight() == 0 && engine->mainThread().Pending() == 0; }, 30);
  }

  void Click(const char* nodeName) {
    engine::Node* n = engine->scene().FindNode(nodeName);
    ASSERT_NE(n, nullptr) << nodeName;
    auto* button = n->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr) << nodeName;
    button->Click();
  }
  // A button inside one dialog (names repeat between dialogs).
  void ClickIn(DialogName dialog, const char* nodeName) {
    DialogBase* open = DialogMgr::Instance()->Find(dialog);
    ASSERT_NE(open, nullptr) << DialogNameText(dialog);
    engine::Node* n = nullptr;
    open->node()->Walk([&](engine::Node& c) {
      if (!n && c.name() == nodeName) n = &c;
    });
    ASSERT_NE(n, nullptr) << nodeName;
    auto* button = n->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr) << nodeName;
    button->Click();
  }
  static engine::Node* Under(engine::Node* root, const std::string& name) {
    engine::Node* found = nullptr;
    if (root)
      root->Walk([&](engine::Node& n) {
        if (!found && n.name() == name) found = &n;
      });
    return found;
  }
  static std::string TextOf(engine::Node* node) {
    auto* text = node ? node->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : "<none>";
  }
  int Tracked(const std::string& name) const {
    int n = 0;
    for (const auto& line : analytics->Calls("tga", "track")) n += line.value("name", "") == name;
    return n;
  }

  engine::RecordingAudioBackend* audio = nullptr;
  std::unique_ptr<EmbeddedServer> server;
  std::shared_ptr<EngineHttpTransport> transport;
  std::vector<std::string> toasts;
};

}  // namespace specialtest
