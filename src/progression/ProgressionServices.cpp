#include "progression/ProgressionServices.h"

#include <memory>

#include "ads/AdManager.h"
#include "framework/ViewRegistry.h"
#include "progression/DialogNovice.h"
#include "progression/NoviceControl.h"
#include "progression/NoviceStreetGuide.h"
#include "progression/ProgressionMainBinding.h"
#include "screens/MainPanelHooks.h"
#include "street/StreetHooks.h"

void ProgressionServices::Install() {
  ViewRegistry::RegisterDialog<DialogNovice>();
  StreetHooks::Instance()->SetGuide(std::make_shared<NoviceStreetGuide>());
  MainPanelHooks::Instance()->SetProgression(std::make_shared<ProgressionMainBinding>());
  AdManager::SetNoviceCheck([] { return NoviceControl::HasInstance() && NoviceControl::Instance()->isNovice(); });
}
