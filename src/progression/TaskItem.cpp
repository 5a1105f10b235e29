/*
 * Binds one recycled list row to a task: InitData copies the task's fields and repaints the texts,
 * slider and button from them, and GetReward later claims from that copy. The views are looked up
 * by path once and held as handles, each checked before use, so a skin lacking one of them still
 * shows the rest. TaskManager decides whether a claim is due and pays it.
 */
#include "progression/TaskItem.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/Image.h"
#include "engine/Sprite.h"
#include "framework/BreathingZoom.h"
#include "progression/TaskManager.h"
#include "screens/ScreenSpace.h"

namespace {

// A missing node or component gives an empty handle, which InitData skips.
template <typename T>
engine::Handle<T> ComponentAt(engine::Node* root, const char* path) {
  engine::Node* n = root->Find(path);
  return engine::Handle<T>(n ? n->GetComponent<T>() : nullptr);
}

}  // namespace

void TaskItem::Awake() { FindViews(); }

// The flag goes up before the lookups, so a node absent on the first call is not sought again
// later.
void TaskItem::FindViews() {
  if (found_) return;
  found_ = true;
  engine::Node* row = node();
  taskName = ComponentAt<engine::Text>(row, "BG/TaskTxt");
  reward = ComponentAt<engine::Text>(row, "BG/Money/MoneyText");
  Slider = ComponentAt<engine::Slider>(row, "BG/Slider");
  mSliderText = ComponentAt<engine::Text>(row, "BG/Slider/SliderText");
  mBtn_Text = ComponentAt<engine::Text>(row, "BG/Btn_GetUpRed/Btn_Text");
  if (engine::Node* button = row->Find("BG/Btn_GetUpRed")) {
    engine::Button* b = button->GetComponent<engine::Button>();
    mBtnGetReward = engine::Handle<engine::Button>(b ? b : button->AddComponent<engine::Button>());
  }
}

void TaskItem::InitData(const TaskData& data) {
  // Data may arrive before the component wakes, so the lookup can't be left to Awake.
  FindViews();
  taskID = data.taskID;
  taskType = data.taskType;
  status = data.status;
  maxValue = data.maxValue;
  currentValue = data.currentValue;
  isRedBag = data.isRedBag;
  RedBagID = data.RedBagID;
  if (engine::Text* t = taskName.Get()) t->text = data.taskName;
  if (engine::Text* t = reward.Get()) {
    t->text = fmt::format("+{}", std::to_string(data.taskReward));
    // The coin for gold, the red envelope for cash.
    if (engine::Node* icon = t->node()->parent())
      if (auto* image = icon->GetComponent<engine::Image>())
        image->SetSprite(engine::Sprite::Load(isRedBag ? kRedBagIcon : kGoldIcon));
  }
  // Progress past the target reads as the target met ("100/100", not "130/100").
  if (engine::Text* t = mSliderText.Get()) t->text = std::to_string(std::min(currentValue, maxValue)) + "/" + std::to_string(maxValue);
  // The slider runs from 0 to 1: 30 of 100 sets 0.3, 130 of 100 is held at 1, and a target of 0
  // sets 0 instead of dividing by zero.
  if (engine::Slider* s = Slider.Get()) {
    s->maxValue = 1;
    s->SetValue(maxValue > 0 ? std::clamp(static_cast<float>(currentValue) / static_cast<float>(maxValue), 0.0f, 1.0f) : 0);
  }
  engine::Button* button = mBtnGetReward.Get();
  if (!button) return;
  engine::Node* b = button->node();
  if (auto* image = b->GetComponent<engine::Image>())
    image->SetSprite(engine::Sprite::Load(status == TaskStatus::done       ? kDoneSprite
                                          : status == TaskStatus::complete ? kCompleteSprite
                                                                           : kTodoSprite));
  if (engine::Text* label = mBtn_Text.Get())
    label->text = status == TaskStatus::complete ? "已领取" : status == TaskStatus::done ? "领取" : "未完成";
  // A claimable button breathes; the others stand still at their own size.
  auto* breathing = b->GetComponent<BreathingZoom>();
  // Once added, the zoom stays with the view, so a later task with another status has to switch it
  // off.
  if (!breathing && status == TaskStatus::done) breathing = b->AddComponent<BreathingZoom>();
  if (breathing) breathing->SetEnabled(status == TaskStatus::done);
  // Follows the switch-off, clearing any size left from a breathing task shown here before.
  if (status != TaskStatus::done) b->SetLocalScale({1, 1, 1});
}

// The status dates from the last InitData; TaskManager checks again against the player state and
// returns false if the claim is no longer due.
bool TaskItem::GetReward() {
  if (status != TaskStatus::done) return false;
  const base::Vec3 at = ScreenSpace::UiToWorld(node());
  auto* tasks = TaskManager::Instance();
  return taskType == TaskType::everyDayTask ? tasks->ClaimDaily(taskID, at) : tasks->ClaimAchievement(taskID, at);
}
