#pragma once
// The main panel over the records and a recording transport (every save and reward claim can
// be read and answered), with fakes for the street, the tasks and the adverts that write down
// what the panel asked of them; the promotion is the game's own state. The player has finished
// the novice guide.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/ProfileManager.h"
#include "data/records/DataManager.h"
#include "data/records/UserNetData.h"
#include "engine/Engine.h"
#include "framework/MsgDispatcher.h"
#include "framework/PanelMgr.h"
#include "framework/ViewRegistry.h"
#include "records/RecordsFixture.h"
#include "screens/MainPanelHooks.h"
#include "screens/PanelMain.h"
#include "street/PromotionManager.h"
#include "street/StreetComponents.h"
#include "street/StreetHooks.h"
#include "street/records/DataManagerStreetState.h"

namespace mainpaneltest {

struct FakeStreet : IMainStreet {
  void AddCustomerCache(int32_t count) override { customerCache += count; }
  void SolicitInit() override { ++solicitInits; }
  void StopAuto() override { ++autoStops; }
  void AutoInit() override { ++autoInits; }
  void SetSpeed(float s) override { speed = s; }
  void AutoFouction(bool isPromotion) override { (isPromotion ? promotionServes : serves) += 1; }
  int32_t GetScreenCustomerNum() override { return onScreen; }

  int32_t customerCache = 0, solicitInits = 0, autoStops = 0, autoInits = 0, serves = 0, promotionServes = 0;
  int32_t onScreen = 0;
  float speed = 1;
};

struct FakeTasks : IMainTasks {
  std::vector<MainTaskProgress> DailyTasks() override { return daily; }
  std::vector<MainTaskProgress> Achievements() override { return achievements; }
  std::vector<MainTaskProgress> daily, achievements;
};

struct FakeAds : IMainAds {
  bool ShowInterPicAd(const std::string& placement, std::function<void()> onClosed) override {
    placements.push_back(placement);
    closers.push_back(std::move(onClosed));
    return fill;
  }
  bool fill = true;
  std::vector<std::string> placements;
  std::vector<std::function<void()>> closers;
};

class MainPanelTest : public clienttest::RecordsFixture {
 protected:
  void SetUp() override {
    RecordsFixture::SetUp();
    // The flying piles and hearts are the street's templates.
    StreetComponents::Register();
    engine->scene().CreateRoot("Canvas")->rect().sizeDelta = {720, 1280};
    auto* hooks = MainPanelHooks::Instance();
    hooks->SetStreet(street);
    BindStreetState();
    hooks->SetTasks(tasks);
    hooks->SetAds(ads);
    UserNetData::Instance()->userNetInfo().IsGuide = true;
    ViewRegistry::RegisterPanel<PanelMain>();
  }
  void TearDown() override {
    ViewRegistry::UnregisterPanel(PanelName::PanelMain);
    RecordsFixture::TearDown();
  }

  // As start-up does: the street (and the promotion through it) reads the player's records.
  static void BindStreetState() { StreetHooks::Instance()->SetState(std::make_shared<DataManagerStreetState>()); }
  static PromotionManager& Pot() { return *PromotionManager::Instance(); }

  PanelMain* Open() {
    PanelMgr::Instance()->SwitchingPanel(PanelName::PanelMain);
    return PanelMain::Instacne.Get();
  }
  void Send(const std::string& name, const MsgArgs& args = MsgArgs{}) {
    MsgDispatcher::SendMsg(nullptr, name, args);
  }
  // Requests sent to one server path.
  std::vector<size_t> RequestsTo(const std::string& path) const {
    std::vector<size_t> found;
    for (size_t i = 0; i < transport->sent.size(); ++i)
      if (PathOf(i) == path) found.push_back(i);
    return found;
  }
  int EventCount(const std::string& name) const {
    int n = 0;
    for (const auto& line : analytics->Calls("tga", "track")) n += line.value("name", "") == name;
    return n;
  }
  static std::string TextOf(engine::Text* text) { return text ? text->text : "<none>"; }
  static bool Shown(engine::Node* node) { return node && node->activeSelf(); }

  std::shared_ptr<FakeStreet> street = std::make_shared<FakeStreet>();
  std::shared_ptr<FakeTasks> tasks = std::make_shared<FakeTasks>();
  std::shared_ptr<FakeAds> ads = std::make_shared<FakeAds>();
};

}  // namespace mainpaneltest
