#include "progression/GuideTaskControl.h"

#include <fmt/format.h>

#include "analytics/DotManager.h"
#include "data/TaskTable.h"
#include "framework/MsgNameDefine.h"
#include "progression/TaskManager.h"
#include "screens/MainDialogs.h"
#include "screens/ScreenSpace.h"
#include "street/AIMgr.h"

void GuideTaskControl::Awake() {
  engine::Node* label = nullptr;
  node()->Walk([&](engine::Node& n) {
    if (!label && n.GetComponent<engine::Text>()) label = &n;
  });
  if (label) mTaskName = label->GetComponent<engine::Text>();
  RegisterMsg(MsgNameDefine::REFRESH_GUIDE_TASK, MsgCallback([this](const MsgArgs&) { InitTask(); }));
}

void GuideTaskControl::OnDestroy() { CancelLogicMsg(MsgNameDefine::REFRESH_GUIDE_TASK); }

void GuideTaskControl::InitTask() {
  auto* tasks = TaskManager::Instance();
  CurrGuiTask = tasks->CurrentGuideTask();
  if (!CurrGuiTask) {
    node()->SetActive(false);  // the whole chain is done
    return;
  }
  const int32_t value = tasks->GuideProgress(*CurrGuiTask);
  btnType = value < CurrGuiTask->TargetValue ? GuideTaskBtnType::go : GuideTaskBtnType::complete;
  if (engine::Text* text = mTaskName.Get())
    text->text = fmt::format("{} {}/{}  {}", CurrGuiTask->Desc, std::min(value, CurrGuiTask->TargetValue), CurrGuiTask->TargetValue,
                             btnType == GuideTaskBtnType::go ? "前往" : "领取 +" + std::to_string(CurrGuiTask->Reward));
}

void GuideTaskControl::OnTaskButton() {
  InitTask();
  if (!CurrGuiTask) return;
  DotManager::Properties properties = DotManager::Properties::object();
  properties["mainTask_id"] = CurrGuiTask->Id;
  if (btnType == GuideTaskBtnType::complete) {
    TaskManager::Instance()->ClaimGuideTask(ScreenSpace::UiToWorld(node()));
    InitTask();
    return;
  }
  DotManager::Instance()->sendEvent("mainTask_goup", DottingType::Tga, properties);
  switch (CurrGuiTask->Type) {
    case TaskTable::TASK_SHOP_UNLOCK:
    case TaskTable::TASK_SHOP_UPGRADE:
    case TaskTable::TASK_ADORNMENT_UNLOCK:
    case TaskTable::TASK_ADORNMENT_UPGRADE:
    case TaskTable::TASK_RECEPTION_UPGRADE: MainDialogs::Open(DialogName::DialogAdornmentUp); break;
    case TaskTable::TASK_DISHES_UNLOCK:
    case TaskTable::TASK_DISHES_UPGRADE: MainDialogs::Open(DialogName::DialogDishes); break;
    case TaskTable::TASK_STAFF_UPGRADE: MainDialogs::Open(DialogName::DialogStaff); break;
    case TaskTable::TASK_COLLECT: MainDialogs::Open(DialogName::DialogSolicitCustomer); break;
    case TaskTable::TASK_AUTO: MainDialogs::Open(DialogName::DialogAutoService); break;
    case TaskTable::TASK_DOUBLE: MainDialogs::Open(DialogName::DialogRevenueDouble); break;
    case TaskTable::TASK_CUSTOMER_FAT: AIMgr::Instance()->AutoSpecical(); break;
    default: break;
  }
}
