#pragma once
// A fresh street per test: a new engine on a virtual clock, an empty bus, every singleton
// reset, the seeded game source, an in-memory player state and recording hooks.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Random.h"
#include "framework/MsgDispatcher.h"
#include "framework/Singleton.h"
#include "street/AIMgr.h"
#include "street/Customer.h"
#include "street/Games.h"
#include "street/ReceptionControl.h"
#include "street/ShopControl.h"
#include "street/StreetComponents.h"
#include "street/StreetHooks.h"
#include "street/StreetMemoryState.h"

namespace streettest {

class RecordingPanel : public IStreetPanel {
 public:
  std::vector<std::string> events, dialogs;
  int saves = 0;
  std::vector<std::function<void()>> pendingSaves;
  bool answerSaves = true;
  void Track(const std::string& event) override { events.push_back(event); }
  void OpenDialog(const std::string& name, const MsgArgs&) override { dialogs.push_back(name); }
  void SaveAllRecords(std::function<void()> done) override {
    ++saves;
    if (answerSaves) done();
    else pendingSaves.push_back(std::move(done));
  }
  int Count(const std::string& event) const { return static_cast<int>(std::count(events.begin(), events.end(), event)); }
};

class StreetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Common::SingletonRegistry::ResetAll();
    MsgDispatcher::Reset();
    engine = std::make_unique<engine::Engine>(engine::Clock::Virtual(base::DateTime(2026, 12, 23, 9, 0, 0)));
    engine->MakeCurrent();
    engine::Random::Game().Seed(1234);
    StreetComponents::Register();
    state = std::make_shared<StreetMemoryState>();
    panel = std::make_shared<RecordingPanel>();
    StreetHooks::Instance()->SetState(state);
    StreetHooks::Instance()->SetPanel(panel);
  }
  void TearDown() override {
    engine.reset();
    Common::SingletonRegistry::ResetAll();
    MsgDispatcher::Reset();
  }

  // The start-up sequence's street part: tree, stalls, crowd manager.
  void BuildStreet() {
    engine->scene().CreateRoot(Games::GAMES_NAME);
    Games::Instance()->GamesInit();
    ShopControl::Instance()->InitShopControl();
  }
  void StartStreet() {
    BuildStreet();
    AIMgr::Instance()->Init();
  }

  std::vector<Customer*> Normals() {
    std::vector<Customer*> out;
    for (auto& h : AIMgr::Instance()->mNormalCustomers)
      if (h.Get()) out.push_back(h.Get());
    return out;
  }
  // Runs until `done` holds, at most `limit` seconds; false when it never held.
  template <typename F>
  bool RunUntil(F done, double limit) {
    for (double t = 0; t < limit; t += engine::Engine::kFixedStep) {
      if (done()) return true;
      engine->Step();
    }
    return done();
  }

  std::unique_ptr<engine::Engine> engine;
  std::shared_ptr<StreetMemoryState> state;
  std::shared_ptr<RecordingPanel> panel;
};

}  // namespace streettest
