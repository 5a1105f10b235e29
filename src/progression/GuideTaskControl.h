#pragma once
// The guide-task widget on the main panel's "GuideTask" node: the current task of the chain
// with its progress ("Desc value/target"), claimable once the target is met (a tap pays the
// gold and moves the chain on) and otherwise a shortcut to where the task is done. It is
// re-read after every answer to a save of the main record ("REFRESH_GUIDE_TASK") and hidden
// once the chain is done.

#include "engine/PointerEvent.h"
#include "engine/Text.h"
#include "framework/MsgRoles.h"
#include "progression/TaskData.h"

struct TaskTable;

class GuideTaskControl : public engine::ComponentOf<GuideTaskControl>,
                         public engine::IPointerHandler,
                         public IMsgReceiver,
                         public IMsgSender {
  SNACK_COMPONENT(GuideTaskControl)
 public:
  engine::Handle<engine::Text> mTaskName;
  GuideTaskBtnType btnType = GuideTaskBtnType::go;
  const TaskTable* CurrGuiTask = nullptr;

  void Awake() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }
  void OnPointerClick(const engine::PointerEventData&) override { OnTaskButton(); }

  void InitTask();
  void OnTaskButton();
};
