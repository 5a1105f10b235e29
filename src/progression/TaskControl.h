#pragma once
// The task dialog's content, on its "DialogTask" panel: two tabs, the six daily tasks and the
// five achievements, one row each with its name, reward, progress and claim button (a
// TaskItem), shown in a recycling list ("Rows") bound to the selected tab's rows. Claimed rows
// go to the end of their list; a claimable row lights its tab's red dot, which only the claim's
// hide message puts out.
//
// Skin under the panel: "BG/EveryDayTask" and "BG/AchievementTask" (the tab images) with their
// backgrounds "EveryDayTaskBG" / "AchievementTaskBG" and each its "redDot", the tab buttons
// "Btn_EveryDayTask" / "Btn_AchievementTask", the developer's shortcut "BG/zuobi" (kept
// inactive in the shipped skin) and the list "Rows".

#include <vector>

#include "engine/Button.h"
#include "engine/RecyclingListView.h"
#include "framework/MsgRoles.h"
#include "progression/TaskData.h"

class TaskControl : public engine::ComponentOf<TaskControl>, public IMsgReceiver {
  SNACK_COMPONENT(TaskControl)
 public:
  static constexpr const char* kRowPath = "UI/Dialog/Item/TaskItem";
  static constexpr const char* kSelectedSprite = "UI/Texture/Main/Task/SelectBG";
  static constexpr const char* kUncheckedSprite = "UI/Texture/Main/Task/UncheckedBG";
  static constexpr float kSelectedWidth = 295, kUncheckedWidth = 213, kTabHeight = 97;
  static constexpr double kTabResizeSeconds = 0.1;

  // The rows of each tab as last loaded, in the order shown (claimed rows last).
  std::vector<TaskData> EveryDayTasks, AchievementTasks;
  engine::Handle<engine::Node> EveryDayTask, EveryDayTaskBG, AchievementTask, AchievementTaskBG;
  engine::Handle<engine::Node> EveryDayRedDot, AchievementRedDot;
  engine::Handle<engine::Button> zuobi;
  engine::Handle<engine::RecyclingListView> list;
  bool isSelectEveryDayTask = true;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }

  void SelectEveryDayTask();
  void SelectAchievementTask();
  // The tabs' look: the selected one wide on its sprite, the other narrow.
  void ToggleTask();
  // Developer's shortcut: today's counters set so that the first four tasks can be claimed.
  void taskZuobi();

  // The rows of the selected tab, as the list shows them.
  const std::vector<TaskData>& Shown() const { return isSelectEveryDayTask ? EveryDayTasks : AchievementTasks; }
  engine::RecyclingListView* List() const { return list.Get(); }
  // Claims the row in view at that place of the list (a tap on its button).
  void GetReward(size_t index);

 private:
  void FindNodes();
  // Builds a tab's rows from the player state; claimable rows light the tab's dot.
  std::vector<TaskData> Load(bool daily);
  // Reloads the selected tab's rows and re-binds the list.
  void Reload();
  engine::Node* MakeRow();

  bool started_ = false;
};
