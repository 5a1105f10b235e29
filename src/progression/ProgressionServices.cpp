/*
 * Registers the progression dialogs and hands the street, the main panel and the adverts their way
 * into progression. Those sides then call back through the installed objects.
 */
#include "progression/ProgressionServices.h"

#include <memory>

#include "ads/AdManager.h"
#include "framework/ViewRegistry.h"
#include "progression/DialogComeBackTomorrow.h"
#include "progression/DialogNovice.h"
#include "progression/DialogSignIn.h"
#include "progression/DialogTask.h"
#include "progression/DialogStreetUpLevel.h"
#include "progression/DialogStreetUpLevelSuccess.h"
#include "progression/MainTasksBinding.h"
#include "progression/NoviceControl.h"
#include "progression/NoviceStreetGuide.h"
#include "progression/ProgressionMainBinding.h"
#include "screens/MainPanelHooks.h"
#include "street/StreetHooks.h"

void ProgressionServices::Install() {
  ViewRegistry::RegisterDialog<DialogNovice>();
  ViewRegistry::RegisterDialog<DialogSignIn>();
  ViewRegistry::RegisterDialog<DialogTask>();
  ViewRegistry::RegisterDialog<DialogComeBackTomorrow>();
  ViewRegistry::RegisterDialog<DialogStreetUpLevel>();
  ViewRegistry::RegisterDialog<DialogStreetUpLevelSuccess>();
  // The three bindings have no fields and look their singletons up when called, so they can be
  // installed before the guide overlay exists.
  StreetHooks::Instance()->SetGuide(std::make_shared<NoviceStreetGuide>());
  MainPanelHooks::Instance()->SetProgression(std::make_shared<ProgressionMainBinding>());
  MainPanelHooks::Instance()->SetTasks(std::make_shared<MainTasksBinding>());
  // Evaluated when it is called, not here. It answers false while there is no overlay and again
  // once the counter passes step 5.
  AdManager::SetNoviceCheck([] { return NoviceControl::HasInstance() && NoviceControl::Instance()->isNovice(); });
}
