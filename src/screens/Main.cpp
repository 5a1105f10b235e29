#include "screens/Main.h"

#include <memory>
#include <string>

#include "analytics/AttributionStarter.h"
#include "analytics/DotManager.h"
#include "analytics/game/GameAnalyticsContext.h"
#include "base/BuildInfo.h"
#include "base/DateTime.h"
#include "data/ProfileManager.h"
#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "framework/LogUtils.h"
#include "framework/PanelMgr.h"
#include "net/client/NetWorkeTemp.h"
#include "net/clock/TimeUtils.h"
#include "screens/DialogNoNetwork.h"
#include "screens/GameStandIns.h"
#include "screens/ScreensRegistry.h"
#include "screens/SystemUrlOpener.h"

void Main::Awake() {
  SingletonMono<Main>::Awake();
  // Written straight into the engine's store: analytics reads it as the app version.
  engine::Preferences::Shared().SetString(kVersionKey, base::VersionName());
  ScreensRegistry::RegisterAll();
  GameStandIns::InstallReporter();
  DotManager::Instance()->SetContext(std::make_shared<GameAnalyticsContext>());
}

void Main::Start() {
  DotManager::Instance()->autoTrack();
  // The attribution service waits for its activation; an activated install starts it now.
  AttributionStarter::Instance();
  GameStandIns::LogAtStart();
  PanelMgr::Instance()->SwitchingPanel(PanelName::PanelLoading);
  UpdateAsAndRdTime();
  // The network watch starts with the game and shows the no-network notice while offline.
  NetWorkeTemp::SetDialog(DialogNoNetwork::ForNetworkWatch());
  NetWorkeTemp::Instance()->Init();
}

void Main::UpdateAsAndRdTime() {
  auto* profile = ProfileManager::Instance();
  const std::optional<std::string> quitText = profile->QuitTime();
  if (!quitText || quitText->empty()) return;
  const std::optional<base::DateTime> quit = base::DateTime::TryParse(*quitText);
  if (!quit) {
    // An unreadable quit time says nothing about the closed period: the boosts stay.
    LogUtils::LogWarn("Main", "QuitTime unreadable: " + *quitText);
    return;
  }
  const double elapsed = (TimeUtils::GetNowDateTime() - *quit).TotalSeconds();
  if (elapsed >= static_cast<double>(profile->RevenueDoubleTime())) profile->ResetRevenueDoubleTime();
  // No time left, no doubling: the flag goes with the seconds.
  if (profile->RevenueDoubleTime() <= 0) profile->SetIsRewardDouble(false);
  if (elapsed >= static_cast<double>(profile->AutomaticServiceTime())) profile->ResetAutomaticServiceTime();
}

void Main::GoMain() { PanelMgr::Instance()->SwitchingPanel(PanelName::PanelMain); }

void Main::OnPermissionFlowDone() {
  if (!HasInstance()) {
    LogUtils::LogWarn("Main", "permission flow finished without an entry component");
    return;
  }
  Instance()->GoMain();
}

void Main::OpenURL(std::string_view url) {
  LogUtils::Log("OpenURL", url);
  if (auto& opener = urlOpener()) {
    opener(url);
    return;
  }
  OpenUrlWithTheSystem(url);
}
