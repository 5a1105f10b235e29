#pragma once
// The whole game against its embedded server, as a player meets it: the real start-up, main
// panel, street, store and boost dialogs, on a virtual clock in a private data folder.
// Each test starts as a returning player past the novice guide. Rewarded videos are granted at once (the advert switch off) unless a test installs the
// fake network below, whose videos it finishes or closes early itself.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "GameWorld.h"
#include "HeadlessBot.h"
#include "ads/AdManager.h"
#include "ads/IAdWrapFactory.h"
#include "data/records/DataManager.h"
#include "engine/AudioBackend.h"
#include "engine/Button.h"
#include "engine/RecordingAudioBackend.h"
#include "framework/DialogMgr.h"
#include "framework/PanelMgr.h"
#include "framework/TipsView.h"
#include "framework/ComponentEx.h"
#include "support/ScratchFolder.h"

namespace economytest {

// A rewarded video the test ends: Finish() grants the reward and closes, CloseEarly() only
// closes.
struct TestVideo : NativeAdWrap {
  void loadAd() override {}
  void showAd(RewardLocation location) override { shown.push_back(location); }
  void showAd(float, RewardLocation location) override { showAd(location); }
  void HideAd() override {}
  bool isAdReady() override { return true; }
  void Finish() {
    onAdLoadReward.Invoke("test");
    onAdLoadClose.Invoke("test");
  }
  void CloseEarly() { onAdLoadClose.Invoke("test"); }
  std::vector<RewardLocation> shown;
};

struct TestVideoFactory : IAdWrapFactory {
  std::shared_ptr<AdWrap> Create(AdKind kind, const std::string&) override {
    auto wrap = std::make_shared<TestVideo>();
    if (kind == AdKind::Reward) video = wrap;
    return wrap;
  }
  std::shared_ptr<BannerAdWrap> CreateBanner(const std::string&) override { return nullptr; }
  std::shared_ptr<NativeAdWrap> CreateNative(const std::string&) override { return std::make_shared<TestVideo>(); }
  void SetCustomData(const std::string&, const std::string&) override {}
  std::shared_ptr<TestVideo> video;
};

class EconomyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::AudioBackend::Install(std::make_unique<engine::RecordingAudioBackend>(100));
    folder = snacktest::ScratchFolder("snack-economy");
    std::filesystem::remove_all(folder);
    options.dataDir = folder;
    options.seed = 3;
    StartGame();
    // A new player first follows the novice guide (the headless player does that); the tests
    // play the returning player after it, whose gold and street only change as they make them.
    ASSERT_TRUE(RunUntil([] { return DataManager::Instance()->IsGuide() && !DialogMgr::Instance()->IsShowDialog(); }, 300))
        << "the novice guide ends";
    Settle();
    StartGame();
    // From here on the test plays: the scripted player only follows the guide and agreement.
    botPlays = false;
  }
  void TearDown() override {
    world.reset();
    AdManager::SetWrapFactory(nullptr);
    engine::AudioBackend::Install(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  // Starts (or, on the same folder, restarts) the game and plays until the main panel shows
  // and the street serves.
  void StartGame() {
    world.reset();
    world = std::make_unique<GameWorld>(options, engine::Clock::Virtual(base::DateTime(2027, 1, 4, 10, 0, 0)));
    world->Start();
    bot = std::make_unique<HeadlessBot>(world->engine(), HeadlessBot::Kind::Idle);
    ASSERT_TRUE(RunUntil([] {
      PanelBase* shown = PanelMgr::Instance()->current();
      return shown && shown->type() == PanelName::PanelMain;
    }, 60)) << "the main panel shows";
    Run(1);
    AdManager::Instance()->isShowAd = useRealVideos;
  }

  // One step of game time, after the server's answers to what is in flight.
  void Step() {
    auto& requests = world->requests();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (requests.inFlight() > 0 && world->engine().mainThread().Pending() == 0 &&
           std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    world->engine().Step();
    if (botPlays) bot->Tick();
  }
  void Run(double seconds) {
    const auto steps = static_cast<int64_t>(seconds / engine::Engine::kFixedStep + 0.5);
    for (int64_t i = 0; i < steps; ++i) Step();
  }
  bool RunUntil(const std::function<bool()>& done, double maxSeconds) {
    for (double t = 0; t < maxSeconds; t += engine::Engine::kFixedStep) {
      if (done()) return true;
      Step();
    }
    return done();
  }
  // Until every request has its answer and the flights have landed.
  void Settle() { Run(3); }

  template <typename T>
  T* Dialog(DialogName name) {
    return dynamic_cast<T*>(DialogMgr::Instance()->Find(name));
  }
  bool IsOpen(DialogName name) {
    return DialogMgr::Instance()->IsShowDialog(name);
  }
  static void Click(engine::Node* root, const std::string& name) {
    engine::Node* n = root ? ComponentEx::SeachTrs(root, name) : nullptr;
    ASSERT_NE(n, nullptr) << name;
    auto* button = n->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr) << name;
    button->Click();
  }
  // Tips on the screen with this text.
  int TipsShown(const std::string& text) {
    int n = 0;
    for (auto& root : world->engine().scene().roots())
      for (TipsView* tip : root->GetComponentsInChildren<TipsView>()) n += tip->Label && tip->Label->text == text;
    return n;
  }
  // Videos the test finishes or closes itself.
  std::shared_ptr<TestVideoFactory> UseTestVideos() {
    auto factory = std::make_shared<TestVideoFactory>();
    AdManager::SetWrapFactory(factory);
    AdManager::Instance()->isShowAd = true;
    AdManager::Instance()->mRewardAd = factory->Create(AdKind::Reward, "reward");
    return factory;
  }

  std::filesystem::path folder;
  GameOptions options;
  bool useRealVideos = false;
  bool botPlays = true;
  std::unique_ptr<GameWorld> world;
  std::unique_ptr<HeadlessBot> bot;
};

}  // namespace economytest
