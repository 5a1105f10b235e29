#pragma once
// The guide-task widget on the main panel's "GuideTask" node: the current task of the chain
// with its progress ("Desc value/target") and its reward on the icon. The panel's button
// claims the task once its target is met (the gold flies to the balance and the chain moves
// on) and is otherwise a shortcut to where the task is done. A tap on the icon slides the
// panel out to the left or back in. The task is re-read after every answer to a save of the
// main record ("REFRESH_GUIDE_TASK"); the widget hides once the chain is done.
//
// Skin: "TaskInfoMask/TaskInfo" (the sliding panel: "TaskName", "TaskProgress", "TaskButton",
// "TaskButton/TaskButtonText"), "TaskIcon" ("TanH", "rewardBG/rewardText"), "TipFly".

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "framework/DialogName.h"
#include "framework/MsgArgs.h"
#include "framework/MsgRoles.h"
#include "progression/TaskData.h"

class TaskTable;

class GuideTaskControl : public engine::ComponentOf<GuideTaskControl>, public IMsgReceiver, public IMsgSender {
  SNACK_COMPONENT(GuideTaskControl)
 public:
  // The panel's horizontal place shown and slid out, and the time the slide takes.
  static constexpr float kShownX = -348;
  static constexpr float kHiddenX = -715;
  static constexpr double kSlideSeconds = 0.5;
  static constexpr const char* kGoSprite = "UI/Texture/Main/Task/GuidedeTaskBtn";
  static constexpr const char* kClaimSprite = "UI/Texture/Main/Task/bu_red";
  static constexpr const char* kGoIcon = "UI/Texture/Main/Task/tan_hao";
  static constexpr const char* kClaimIcon = "UI/Texture/Main/Task/ic_dui_hao";

  engine::Handle<engine::Node> mTaskInfo;
  engine::Handle<engine::Text> mTaskName, mTaskProgress, mTaskButtonText, mTaskRewardText;
  engine::Handle<engine::Button> mTaskButton, mTaskIconBtn;
  engine::Handle<engine::Image> mTaskStateIcon;
  engine::Handle<engine::Node> mTaskRewardBG, TipFly;
  GuideTaskBtnType btnType = GuideTaskBtnType::go;
  const TaskTable* CurrGuiTask = nullptr;
  bool isShow = true;

  void Awake() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }

  // (Re)reads the current task: texts, reward, button state; hides the widget after the chain.
  void InitTask();
  // The panel's button: claims in the complete state, navigates in the go state.
  void OnTaskButton();
  // Slides the panel out or back in; the icon takes no tap while it moves.
  void ToggleGuideTask();

  // Where the go state of a task leads: the dialog and its argument (a table row), or
  // DialogName::None for a task with no dialog (street level, special customers).
  struct Navigation {
    DialogName dialog = DialogName::None;
    MsgArgs args;
  };
  static Navigation NavigationOf(const TaskTable& row);

 private:
  void Navigate(const TaskTable& row);
};
