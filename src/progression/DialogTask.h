#pragma once
// The task dialog: two tabs, the six daily tasks and the five achievements, one row each with
// its name, reward, progress and claim button (a TaskItem), in a recycling list ("Rows").
// Claimed rows go to the end of their list; a claimable row lights its tab's red dot, which
// only the claim's hide message puts out. Each opening rolls the interstitial chance of the
// task screen.

#include <vector>

#include "engine/RecyclingListView.h"
#include "framework/DialogBase.h"
#include "framework/MsgRoles.h"
#include "progression/TaskData.h"

class DialogTask : public DialogBase, public IMsgReceiver {
  SNACK_VIEW(DialogTask)
 public:
  static constexpr const char* kRowPath = "UI/Dialog/Item/TaskItem";

  bool isSelectEveryDayTask = true;
  engine::Handle<engine::Node> dailyDot, achievementDot, dailyTab, achievementTab;
  engine::Handle<engine::RecyclingListView> list;
  std::vector<TaskData> shown;

  void OnInit(const MsgArgs& args) override;
  void OnClick(engine::Node* node) override;
  void OnDestroy() override;

  void SelectEveryDayTask();
  void SelectAchievementTask();
  void Reload();
  engine::RecyclingListView* List() const { return list.Get(); }
  // Daily rows when the daily tab is selected, else the achievements (claimed rows last).
  std::vector<TaskData> Rows(bool daily);
  void GetReward(size_t index);
  // Test control: today's counters set so that the first four tasks can be claimed.
  void taskZuobi();

 protected:
  void OnInitFront() override;
  void OnInitSkinFront() override;

 private:
  void ToggleTask();
  engine::Node* MakeRow();
};
