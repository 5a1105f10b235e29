/*
 * Supplies DialogBoostBase with one concrete offer: Describe gives its texts and ad location,
 * Remaining the uses left today, and Apply books one use and hands the crowd its customers. The
 * daily counter runs down towards zero while the task counter runs up, so the two change in
 * opposite directions.
 */
#include "screens/DialogSolicitCustomer.h"

#include "data/records/DataManager.h"
#include "engine/Sprite.h"
#include "screens/EconomyUi.h"
#include "screens/MainPanelHooks.h"
#include "screens/PanelMain.h"

DialogBoostBase::Setup DialogSolicitCustomer::Describe() const {
  return {DialogName::DialogSolicitCustomer, RewardLocation::Guests, "Btn_AddCustomer", "观看完整视频，可一次性招揽15名客人", ""};
}

std::optional<int32_t> DialogSolicitCustomer::Remaining() const { return DataManager::Instance()->TodayCollectCount(); }

void DialogSolicitCustomer::Apply() {
  auto* data = DataManager::Instance();
  data->SetTodayCollectCount(data->TodayCollectCount() - 1);
  data->SetTaskCollectCount(data->TaskCollectCount() + 1);
  IMainStreet& street = MainPanelHooks::Instance()->Street();
  // The cache is filled before SolicitInit, so the solicit spawner starts with the new customers
  // already counted.
  street.AddCustomerCache(kCustomers);
  EconomyUi::Tip(EconomyUi::Format("顾客+{0}", std::to_string(kCustomers)), engine::Sprite::Load("UI/Texture/Main/icon_tips"));
  street.SolicitInit();
  street.StopAuto();
  EconomyUi::Track("getGuset_start");
  if (PanelMain* panel = PanelMain::Instacne.Get()) panel->HideHandGuide();
}
