/*
 * Grants one use of the boost when the base class reports the video's reward: Apply lowers today's
 * counter, counts the use for the task and sends the start message. Remaining hands the same
 * counter to the base class, which refuses requests at 0.
 */
#include "screens/DialogAutoService.h"

#include "data/records/DataManager.h"
#include "framework/MsgNameDefine.h"
#include "screens/EconomyUi.h"
#include "screens/MainPanelHooks.h"

DialogBoostBase::Setup DialogAutoService::Describe() const {
  return {DialogName::DialogAutoService, RewardLocation::Automatic, "Btn_AddCustomer", "观看完整视频，可获得10分钟自动服务时间", ""};
}

std::optional<int32_t> DialogAutoService::Remaining() const { return DataManager::Instance()->TodayAutomaticServiceCount(); }

void DialogAutoService::Apply() {
  auto* data = DataManager::Instance();
  data->SetTodayAutomaticServiceCount(data->TodayAutomaticServiceCount() - 1);
  data->SetTaskAutoeCount(data->TaskAutoeCount() + 1);
  SendMsg(MsgNameDefine::MSG_START_AUTO_SERIVCE, MsgArgs{});
  EconomyUi::Track("autService_start");
  // Comes after the task count is raised.
  MainPanelHooks::Instance()->Progression().CheckEveryDayTask();
}
