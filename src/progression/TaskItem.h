#pragma once
// One row view of the task lists: the task's name, its reward ("+amount"), its progress
// ("current/max" and the slider) and the claim button, whose look follows the status
// (todo: grey-yellow, done: claimable and breathing, complete: taken). A list re-binds the
// same view to another task as it scrolls, so the view holds a copy of the task's data and
// nothing else.
//
// Row skin: "BG/TaskTxt", "BG/Money/MoneyText", "BG/Slider", "BG/Slider/SliderText",
// "BG/Btn_GetUpRed", "BG/Btn_GetUpRed/Btn_Text".

#include <cstdint>

#include "engine/Button.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "progression/TaskData.h"

class TaskItem : public engine::ComponentOf<TaskItem> {
  SNACK_COMPONENT(TaskItem)
 public:
  static constexpr const char* kTodoSprite = "UI/Texture/Street/adding";
  static constexpr const char* kDoneSprite = "UI/Texture/Street/darwing";
  static constexpr const char* kCompleteSprite = "UI/Texture/Street/gary";
  static constexpr const char* kGoldIcon = "UI/Texture/Main/icon_gold";
  static constexpr const char* kRedBagIcon = "UI/Texture/Main/icon_cash";

  int32_t taskID = 0;
  TaskType taskType = TaskType::everyDayTask;
  TaskStatus status = TaskStatus::todo;
  int32_t maxValue = 0;
  int32_t currentValue = 0;
  bool isRedBag = false;
  int32_t RedBagID = 0;

  engine::Handle<engine::Text> taskName, reward, mSliderText, mBtn_Text;
  engine::Handle<engine::Slider> Slider;
  engine::Handle<engine::Button> mBtnGetReward;

  void Awake() override;
  bool WantsUpdate() const override { return false; }

  // Shows the task (its status as the list worked it out).
  void InitData(const TaskData& data);
  // The claim button: a done row is claimed (the reward flies from the row); any other
  // status does nothing. Returns whether a claim was made.
  bool GetReward();
  // Finds the row's views (once; also done when the component wakes).
  void FindViews();

 private:
  bool found_ = false;
};
