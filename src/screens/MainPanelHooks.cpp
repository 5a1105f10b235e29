#include "screens/MainPanelHooks.h"

#include "framework/StandIns.h"
#include "screens/MainAdsBinding.h"
#include "screens/StreetMainBinding.h"

namespace {

// The defaults stand in for features not built yet; each is listed as a stand-in while it
// is installed and withdrawn when the feature installs its own.
std::shared_ptr<IMainTasks> DefaultTasks() {
  return std::make_shared<StandInDefault<IMainTasks>>("IMainTasks", "tasks",
                                                      "no tasks: the task badge stays hidden, no guide-task widget");
}

// Sign-in steps are read from the player state; the guide overlay is not built.
class DefaultProgression final : public StandInDefault<IMainProgression> {
 public:
  DefaultProgression()
      : StandInDefault<IMainProgression>("IMainProgression", "sign-in and novice guide",
                                         "no guide overlay is drawn; the sign-in day cannot be moved") {}
};
std::shared_ptr<IMainProgression> DefaultProgressionHook() { return std::make_shared<DefaultProgression>(); }

template <typename T>
std::shared_ptr<T> OrDefault(std::shared_ptr<T> given, std::shared_ptr<T> (*fallback)()) {
  return given ? std::move(given) : fallback();
}

}  // namespace

MainPanelHooks::MainPanelHooks()
    : street(std::make_shared<StreetMainBinding>()),
      tasks(DefaultTasks()),
      ads(std::make_shared<MainAdsBinding>()),
      progression(DefaultProgressionHook()) {}

void MainPanelHooks::SetStreet(std::shared_ptr<IMainStreet> s) {
  street = s ? std::move(s) : std::make_shared<StreetMainBinding>();
}
void MainPanelHooks::SetTasks(std::shared_ptr<IMainTasks> t) { tasks = OrDefault(std::move(t), DefaultTasks); }
void MainPanelHooks::SetAds(std::shared_ptr<IMainAds> a) {
  ads = a ? std::move(a) : std::make_shared<MainAdsBinding>();
}
void MainPanelHooks::SetProgression(std::shared_ptr<IMainProgression> p) {
  progression = OrDefault(std::move(p), DefaultProgressionHook);
}
