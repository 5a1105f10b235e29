#include "screens/GameStandIns.h"

#include "analytics/DotManager.h"
#include "framework/StandIns.h"
#include "host/AndroidManager.h"
#include "screens/MainPanelHooks.h"
#include "screens/PanelLoading.h"
#include "street/StreetHooks.h"

// Only installs the callback; an event goes out when StandIns calls it, carrying the entry's key
// and feature.
void GameStandIns::InstallReporter() {
  StandIns::SetReporter([](const StandInEntry& entry) {
    DotManager::Properties properties = DotManager::Properties::object();
    properties["stand_in"] = entry.key;
    properties["feature"] = entry.feature;
    DotManager::Instance()->sendEvent(kUnavailableEvent, DottingType::Tga, properties);
  });
}

void GameStandIns::LogAtStart() {
  // The slots are created on first use; creating them now lists their defaults.
  MainPanelHooks::Instance();
  StreetHooks::Instance();
  PanelLoading::Hooks();
  AndroidManager::Instance();
  StandIns::LogAll();
}
