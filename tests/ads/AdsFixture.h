#pragma once
// The advert manager over the records (a recording transport) with fake wrappers whose
// callbacks a test raises on the main thread or on a thread of its own, as a network does.

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdManager.h"
#include "ads/AdSettings.h"
#include "ads/ThreadManager.h"
#include "framework/TipsView.h"
#include "records/RecordsFixture.h"

namespace adstest {

struct FakeWrap : NativeAdWrap {
  explicit FakeWrap(AdKind kind, std::string placement) : kind(kind), placement(std::move(placement)) {}
  void loadAd() override { ++loads; }
  void showAd(RewardLocation location) override {
    if (ready) shows.push_back(location);
  }
  void showAd(float, RewardLocation location) override { showAd(location); }
  void HideAd() override { ++hides; }
  bool isAdReady() override { return ready; }

  // Raises a slot on a thread of its own and waits for it, as the network's thread does.
  template <typename Slot>
  void RaiseOnOtherThread(Slot& slot) {
    std::thread([&] { slot.Invoke(placement); }).join();
  }

  AdKind kind;
  std::string placement;
  bool ready = false;
  int loads = 0, hides = 0;
  std::vector<RewardLocation> shows;
};

struct FakeBanner : BannerAdWrap {
  void loadAd() override { ++loads; }
  void showAd(RewardLocation) override { ++shows; }
  bool isAdReady() override { return true; }
  void hideAd() override {}
  void cleanAd() override { ++cleans; }
  int loads = 0, shows = 0, cleans = 0;
};

struct FakeFactory : IAdWrapFactory {
  std::shared_ptr<AdWrap> Create(AdKind kind, const std::string& placement) override {
    auto wrap = std::make_shared<FakeWrap>(kind, placement);
    made.push_back(wrap);
    return wrap;
  }
  std::shared_ptr<BannerAdWrap> CreateBanner(const std::string&) override {
    banner = std::make_shared<FakeBanner>();
    return banner;
  }
  std::shared_ptr<NativeAdWrap> CreateNative(const std::string& placement) override {
    auto wrap = std::make_shared<FakeWrap>(AdKind::Native, placement);
    made.push_back(wrap);
    return wrap;
  }
  void SetCustomData(const std::string& key, const std::string& value) override { custom.emplace_back(key, value); }

  FakeWrap* Of(AdKind kind) const {
    for (auto& wrap : made)
      if (wrap->kind == kind) return wrap.get();
    return nullptr;
  }

  std::vector<std::shared_ptr<FakeWrap>> made;
  std::shared_ptr<FakeBanner> banner;
  std::vector<std::pair<std::string, std::string>> custom;
};

class AdsTest : public clienttest::RecordsFixture {
 protected:
  void SetUp() override {
    RecordsFixture::SetUp();
    AdSettings::Reload();
    engine->scene().CreateRoot("Canvas")->rect().sizeDelta = {720, 1280};
    AdManager::SetWrapFactory(factory);
    UserNetData::Instance()->userNetInfo().IsGuide = true;  // the novice guide is over
  }
  void TearDown() override {
    AdManager::SetWrapFactory(nullptr);
    AdManager::SetNoviceCheck(nullptr);
    AdSettings::Reload();
    RecordsFixture::TearDown();
  }

  AdManager* Ads() { return AdManager::Instance(); }
  FakeWrap* Reward() { return factory->Of(AdKind::Reward); }

  // Tips on the screen with this text.
  int TipsShown(const std::string& text) {
    int n = 0;
    for (auto& root : engine->scene().roots())
      for (TipsView* tip : root->GetComponentsInChildren<TipsView>()) n += tip->Label && tip->Label->text == text;
    return n;
  }

  std::shared_ptr<FakeFactory> factory = std::make_shared<FakeFactory>();
};

}  // namespace adstest
