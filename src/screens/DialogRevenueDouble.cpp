/*
 * Starts the doubling period when the base class reports a granted video. Remaining and Apply
 * share today's counter, so a grant at 10 leaves 9, and at 0 the base class asks for no video.
 */
#include "screens/DialogRevenueDouble.h"

#include "data/records/DataManager.h"
#include "framework/MsgNameDefine.h"
#include "screens/EconomyUi.h"

DialogBoostBase::Setup DialogRevenueDouble::Describe() const {
  return {DialogName::DialogRevenueDouble, RewardLocation::Income_Double, "Btn_AddCustomer", "观看完整视频，可获得10分钟收益翻倍时间", ""};
}

std::optional<int32_t> DialogRevenueDouble::Remaining() const { return DataManager::Instance()->TodayRevenueDoubleCount(); }

void DialogRevenueDouble::Apply() {
  auto* data = DataManager::Instance();
  data->SetTodayRevenueDoubleCount(data->TodayRevenueDoubleCount() - 1);
  data->SetTaskDoubleCount(data->TaskDoubleCount() + 1);
  // Sent after both counters are stored, so a receiver reading them finds this use included.
  SendMsg(MsgNameDefine::MSG_START_RD, MsgArgs{});
  EconomyUi::Track("doubleEarn_start");
}
