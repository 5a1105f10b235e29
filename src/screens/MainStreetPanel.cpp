/*
 * Passes the street's requests on to the main panel or the shared managers.
 */
#include "screens/MainStreetPanel.h"

#include "analytics/DotManager.h"
#include "framework/SoundManager.h"
#include "screens/MainDialogs.h"
#include "screens/PanelMain.h"

// With no main panel alive the call is dropped.
void MainStreetPanel::GuideSolicitCustomer() {
  if (PanelMain* panel = PanelMain::Instacne.Get()) panel->GuideSolicitCustomer();
}

void MainStreetPanel::SaveBoostTimes() {
  if (PanelMain* panel = PanelMain::Instacne.Get()) panel->SetTime();
}

// The text becomes a DialogName first; MainDialogs then decides whether it can open.
void MainStreetPanel::OpenDialog(const std::string& name, const MsgArgs& args) {
  MainDialogs::Open(DialogNameFromText(name), args);
}

void MainStreetPanel::PlaySound(const std::string& path) { SoundManager::Instance()->PlaySounds(path); }

void MainStreetPanel::Track(const std::string& event) { DotManager::Instance()->sendEvent(event, DottingType::Tga); }
