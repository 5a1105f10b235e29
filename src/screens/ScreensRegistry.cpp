#include "screens/ScreensRegistry.h"

#include "framework/FrameworkComponents.h"
#include "framework/ViewRegistry.h"
#include "screens/DialogLoading.h"
#include "screens/DialogNoNetwork.h"
#include "screens/DialogSettings.h"
#include "screens/PanelLoading.h"

void ScreensRegistry::RegisterAll() {
  // The components the skins name ({"type": "TweenScale", ...}).
  FrameworkComponents::Register();
  ViewRegistry::RegisterComponents();

  // One line per screen class; the class name is the panel or dialog name.
  ViewRegistry::RegisterPanel<PanelLoading>();
  ViewRegistry::RegisterDialog<DialogSettings>();
  ViewRegistry::RegisterDialog<DialogLoading>();
  ViewRegistry::RegisterDialog<DialogNoNetwork>();
}
