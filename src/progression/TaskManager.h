#pragma once
// The daily tasks, the achievements and the guide-task chain, read from the player state at
// the moment they are asked for (no task keeps counters of its own), and their claims.
//
// Daily tasks restart with the daily record at server midnight. Achievements raise their
// target by a step after each claim until the cap; the claim made at the cap finishes them.
// The guide chain is the task table in id order; TaskStep is the player's place in it.

#include <cstdint>
#include <vector>

#include "base/Vec3.h"
#include "data/TaskTable.h"
#include "framework/MsgRoles.h"
#include "framework/Singleton.h"
#include "progression/TaskData.h"

class TaskManager : public Common::Singleton<TaskManager>, public IMsgSender {
 public:
  static constexpr int kDailyCount = 6;
  static constexpr int kAchievementCount = 5;
  static constexpr int kAllDailyTask = 4;  // "完成所有任务获得红包"
  static constexpr int kVideoTask = 5;     // "看视频领取幸运任务", paid per video
  static constexpr int kVideoTaskTimes = 10;
  static constexpr int kDailySolicitUses = 20;
  static constexpr int kRewardLayerOrder = 400;

  TaskData GetEveryDayTaskInfo(int32_t taskID);
  TaskData GetAchievementTaskInfo(int32_t taskID);
  // More than four of the six daily completion flags set.
  bool TaskIsAllComplete();

  // The row's status as a list shows it (the special daily rules applied).
  TaskStatus DailyStatus(const TaskData& data);
  TaskStatus AchievementStatus(const TaskData& data);

  // Claims a row that is done; anything else does nothing. Returns whether a claim was made
  // (for the video task: whether the video was asked for).
  bool ClaimDaily(int32_t taskID, base::Vec3 at = {});
  bool ClaimAchievement(int32_t taskID, base::Vec3 at = {});

  // The current guide task: none when the chain is done.
  const TaskTable* CurrentGuideTask();
  // The progress value of a guide task (0 for a kind without a source).
  int32_t GuideProgress(const TaskTable& row);
  // The level whose table row stands for item `target` of a family: its level in the
  // player's list, or 1 while it is locked (level 0) or out of the list.
  static int LevelOrFirst(const std::vector<int32_t>& levels, int target);
  // Claims the current guide task when its target is met: pays and moves the step on.
  // The gold flies from `at`; its floating amount starts at `textAt`.
  bool ClaimGuideTask(base::Vec3 at = {}) { return ClaimGuideTask(at, at); }
  bool ClaimGuideTask(base::Vec3 at, base::Vec3 textAt);

  // Claims made since the game started, by kind (the video task counts when its video pays).
  int64_t dailyClaims = 0, achievementClaims = 0, guideClaims = 0;

 private:
  void PayGold(int32_t amount, base::Vec3 at);
  void PayRedBag(int32_t units, int32_t redBagId, base::Vec3 at);
};
