#include "screens/ScreensRegistry.h"

#include "cashout/DialogWithDraw.h"
#include "cashout/DialogWithDrawGo.h"
#include "cashout/DialogWithDrawRecord.h"
#include "framework/FrameworkComponents.h"
#include "framework/ViewRegistry.h"
#include "screens/DialogAdornmentUp.h"
#include "screens/DialogAutoService.h"
#include "screens/DialogClearTable.h"
#include "screens/DialogDishes.h"
#include "screens/DialogInvestment.h"
#include "screens/DialogLoading.h"
#include "screens/DialogNoNetwork.h"
#include "screens/DialogReception.h"
#include "screens/DialogRevenueDouble.h"
#include "screens/DialogSettings.h"
#include "screens/DialogSolicitCustomer.h"
#include "screens/DialogStaff.h"
#include "screens/DialogStore.h"
#include "screens/DialogPromotion.h"
#include "screens/DialogSpecialCustomer.h"
#include "screens/PanelLoading.h"
#include "screens/PanelMain.h"
#include "street/StreetComponents.h"

void ScreensRegistry::RegisterAll() {
  // The components the skins name ({"type": "TweenScale", ...}).
  FrameworkComponents::Register();
  ViewRegistry::RegisterComponents();
  // The main panel's reward flights are copies of the street's piles and hearts.
  StreetComponents::Register();

  // One line per screen class; the class name is the panel or dialog name.
  ViewRegistry::RegisterPanel<PanelLoading>();
  ViewRegistry::RegisterPanel<PanelMain>();
  ViewRegistry::RegisterDialog<DialogSettings>();
  ViewRegistry::RegisterDialog<DialogLoading>();
  ViewRegistry::RegisterDialog<DialogNoNetwork>();
  ViewRegistry::RegisterDialog<DialogWithDraw>();
  ViewRegistry::RegisterDialog<DialogWithDrawGo>();
  ViewRegistry::RegisterDialog<DialogWithDrawRecord>();
  // The economy: the store and its purchases, the boosts, the reception desk.
  ViewRegistry::RegisterDialog<DialogStore>();
  ViewRegistry::RegisterDialog<DialogAdornmentUp>();
  ViewRegistry::RegisterDialog<DialogStaff>();
  ViewRegistry::RegisterDialog<DialogDishes>();
  ViewRegistry::RegisterDialog<DialogSolicitCustomer>();
  ViewRegistry::RegisterDialog<DialogAutoService>();
  ViewRegistry::RegisterDialog<DialogRevenueDouble>();
  ViewRegistry::RegisterDialog<DialogClearTable>();
  ViewRegistry::RegisterDialog<DialogInvestment>();
  ViewRegistry::RegisterDialog<DialogReception>();
  ViewRegistry::RegisterDialog<DialogPromotion>();
  ViewRegistry::RegisterDialog<DialogSpecialCustomer>();
}
