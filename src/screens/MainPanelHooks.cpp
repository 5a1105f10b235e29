#include "screens/MainPanelHooks.h"

#include "screens/MainAdsBinding.h"
#include "screens/StreetMainBinding.h"

namespace {
template <typename T>
std::shared_ptr<T> OrDefault(std::shared_ptr<T> given) {
  return given ? std::move(given) : std::make_shared<T>();
}
}  // namespace

MainPanelHooks::MainPanelHooks()
    : street(std::make_shared<StreetMainBinding>()),
      promotion(std::make_shared<IMainPromotion>()),
      tasks(std::make_shared<IMainTasks>()),
      ads(std::make_shared<MainAdsBinding>()),
      progression(std::make_shared<IMainProgression>()) {}

void MainPanelHooks::SetStreet(std::shared_ptr<IMainStreet> s) {
  street = s ? std::move(s) : std::make_shared<StreetMainBinding>();
}
void MainPanelHooks::SetPromotion(std::shared_ptr<IMainPromotion> p) { promotion = OrDefault(std::move(p)); }
void MainPanelHooks::SetTasks(std::shared_ptr<IMainTasks> t) { tasks = OrDefault(std::move(t)); }
void MainPanelHooks::SetAds(std::shared_ptr<IMainAds> a) {
  ads = a ? std::move(a) : std::make_shared<MainAdsBinding>();
}
void MainPanelHooks::SetProgression(std::shared_ptr<IMainProgression> p) { progression = OrDefault(std::move(p)); }
