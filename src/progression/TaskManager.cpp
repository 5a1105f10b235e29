/*
 * Builds task rows from the player's counters, derives their status and carries out claims. A
 * claim rebuilds its row and status from the player state instead of relying on the caller, then
 * records the progress, sends the messages that refresh the views and pay, and reports analytics
 * events. Payment is by message: gold and red bags go out through SendMsg, and no balance is
 * changed here. The guide chain works the same way, but its place is a single step number and its
 * progress often comes from an item's level.
 */
#include "progression/TaskManager.h"

#include "framework/MsgNameDefine.h"

#include <algorithm>

#include "ads/AdManager.h"
#include "analytics/DotManager.h"
#include "data/AdornmentTableMgr.h"
#include "data/DishesTableMgr.h"
#include "data/ShopTableMgr.h"
#include "data/StaffTableMgr.h"
#include "data/TaskTableMgr.h"
#include "data/records/DataManager.h"
#include "framework/MsgReward.h"
#include "host/AndroidManager.h"

namespace {

void Event(const char* name, const char* key, int32_t id) {
  DotManager::Properties properties = DotManager::Properties::object();
  properties[key] = id;
  DotManager::Instance()->sendEvent(name, DottingType::Tga, properties);
}

// The level of item `target` in a family, counted only when that row is unlocked.
template <typename Row>
int32_t UnlockedLevel(const std::vector<int32_t>& levels, int target, const Row* row,
                      const std::vector<const Row*>& unlocked) {
  // Targets count from 1, so target 3 reads levels[2]; a target outside the list or without a
  // table row has progress 0.
  if (target < 1 || static_cast<size_t>(target) > levels.size() || !row) return 0;
  // The search compares addresses, so the unlocked list must point at the same row objects the
  // table lookup returns.
  return std::find(unlocked.begin(), unlocked.end(), row) != unlocked.end() ? levels[static_cast<size_t>(target - 1)] : 0;
}

}  // namespace

// With levels {0, 4}, target 1 gives 1 (locked), target 2 gives 4 and target 3 gives 1 (out of the
// list). The result picks a table row; it isn't the progress, which stays 0 for a locked item.
int TaskManager::LevelOrFirst(const std::vector<int32_t>& levels, int target) {
  if (target < 1 || static_cast<size_t>(target) > levels.size()) return 1;
  const int32_t level = levels[static_cast<size_t>(target - 1)];
  return level == 0 ? 1 : level;
}

TaskData TaskManager::GetEveryDayTaskInfo(int32_t taskID) {
  auto* data = DataManager::Instance();
  TaskData task;
  task.taskID = taskID;
  task.taskType = TaskType::everyDayTask;
  switch (taskID) {
    case 0:
      task = {taskID, TaskType::everyDayTask, "招待3次特殊客人", TaskStatus::todo, 3,
              data->FattyCount() + data->StarCount() + data->TourGuideCount(), 3600, false, 0};
      break;
    case 1:
      task = {taskID, TaskType::everyDayTask, "累计招待100个顾客", TaskStatus::todo, 100, data->TodayCustomerCount(), 4000, false, 0};
      break;
    case 2:
      task = {taskID, TaskType::everyDayTask, "收取充值收入30000", TaskStatus::todo, 30000, data->TodayTotalRevenue(), 3000, false, 0};
      break;
    // The stored count runs down from 20 as uses are spent: with 15 left the progress is 20 - 15 =
    // 5, which meets the target.
    case 3:
      task = {taskID, TaskType::everyDayTask, "一键揽客5次", TaskStatus::todo, 5, kDailySolicitUses - data->TodayCollectCount(),
              3600, false, 0};
      break;
    case 4: {
      // Counts claimed tasks, not merely finished ones, and shows them as 0/1 or 1/1: four flags
      // give 0, five give 1.
      int set = 0;
      for (bool flag : data->EveryDayTaskIsComplete()) set += flag ? 1 : 0;
      task = {taskID, TaskType::everyDayTask, "完成所有任务获得红包", TaskStatus::todo, 1, set >= 5 ? 1 : 0, 2000, true, 801};
      break;
    }
    case 5:
      task = {taskID, TaskType::everyDayTask, "看视频领取幸运任务", TaskStatus::todo, kVideoTaskTimes, data->TodayRvCount(), 5000,
              false, 0};
      break;
    default:
      break;
  }
  return task;
}

// The target comes from the player's record, not from a constant, because each claim may raise it;
// the name is built around the same number. The id is checked first, since it indexes that record.
TaskData TaskManager::GetAchievementTaskInfo(int32_t taskID) {
  TaskData task;
  task.taskID = taskID;
  task.taskType = TaskType::achievementTask;
  if (taskID < 0 || taskID >= kAchievementCount) return task;
  auto* data = DataManager::Instance();
  const int32_t target = data->AchievementTaskIsComplete()[static_cast<size_t>(taskID)];
  const std::string n = std::to_string(target);
  task.maxValue = target;
  switch (taskID) {
    case 0:
      task.taskName = "累计观看视频" + n + "次", task.currentValue = data->RvCount(), task.taskReward = 2000;
      task.isRedBag = true, task.RedBagID = 802;
      break;
    case 1: task.taskName = "累计招待" + n + "个顾客", task.currentValue = data->CustomerCount(), task.taskReward = 3400; break;
    case 2: task.taskName = "累计解锁或升级" + n + "个小吃", task.currentValue = data->UpgradeDishesCount(), task.taskReward = 3500; break;
    case 3: task.taskName = "累计解锁或升级" + n + "个店铺", task.currentValue = data->UpgradeShopCount(), task.taskReward = 3000; break;
    case 4: task.taskName = "累计解锁或升级" + n + "个员工", task.currentValue = data->UpgradeStaffCount(), task.taskReward = 2500; break;
  }
  return task;
}

bool TaskManager::TaskIsAllComplete() {
  int set = 0;
  for (bool flag : DataManager::Instance()->EveryDayTaskIsComplete()) set += flag ? 1 : 0;
  return set > 4;
}

// A set flag wins over the counters, so a claimed row stays complete. The video row differs from
// the others: reaching its target means complete, not done.
TaskStatus TaskManager::DailyStatus(const TaskData& task) {
  const auto flags = DataManager::Instance()->EveryDayTaskIsComplete();
  const bool flagged = task.taskID >= 0 && task.taskID < kDailyCount && flags[static_cast<size_t>(task.taskID)];
  TaskStatus status;
  if (flagged) status = TaskStatus::complete;
  else if (task.currentValue < task.maxValue) status = TaskStatus::todo;
  else if (task.taskID == kVideoTask) status = TaskStatus::complete;
  else status = TaskStatus::done;
  // Special rules: the all-tasks row once five are taken; the video row until ten are watched.
  if (task.taskID == kAllDailyTask && status != TaskStatus::complete && TaskIsAllComplete()) status = TaskStatus::done;
  if (task.taskID == kVideoTask && status != TaskStatus::complete) status = TaskStatus::done;
  return status;
}

// The finished flag has to come first: after the last claim the target stays at the cap and the
// count still meets it, so the comparison alone would offer the reward again.
TaskStatus TaskManager::AchievementStatus(const TaskData& task) {
  const auto finished = DataManager::Instance()->AchievementTaskIsCompleteState();
  if (task.taskID >= 0 && task.taskID < kAchievementCount && finished[static_cast<size_t>(task.taskID)])
    return TaskStatus::complete;
  return task.currentValue < task.maxValue ? TaskStatus::todo : TaskStatus::done;
}

// For an ordinary task the flag is what stops a second claim: once it is saved, DailyStatus
// returns complete and the next call leaves here with false.
bool TaskManager::ClaimDaily(int32_t taskID, base::Vec3 at) {
  const TaskData task = GetEveryDayTaskInfo(taskID);
  if (task.taskName.empty() || DailyStatus(task) != TaskStatus::done) return false;
  auto* data = DataManager::Instance();
  if (taskID == kVideoTask) {
    AndroidManager::Instance()->HostToast("观看完整视频，可领取大量金钱");
    const int32_t reward = task.taskReward;
    // The payment sits in the callback, so this call returns true without waiting for it. The
    // reward and position are captured by value because the locals may be gone when it runs.
    AdManager::Instance()->showRewardAd(
        [this, reward, at] {
          auto* d = DataManager::Instance();
          // The count is raised before the test: the tenth video takes it from 9 to 10, which is
          // above 9, and sets the flag.
          d->SetTodayRvCount(d->TodayRvCount() + 1);
          if (d->TodayRvCount() > kVideoTaskTimes - 1) {
            auto flags = d->EveryDayTaskIsComplete();
            flags[kVideoTask] = true;
            d->SetEveryDayTaskIsComplete(flags);
            Event("dailyTask_finish", "dailyTask_id", kVideoTask);
          }
          PayGold(reward, at);
          ++dailyClaims;
        },
        RewardLocation::Daily_Coin);
  } else {
    // The flags are changed in a local copy, so nothing is recorded until the setter is called.
    auto flags = data->EveryDayTaskIsComplete();
    flags[static_cast<size_t>(taskID)] = true;
    data->SetEveryDayTaskIsComplete(flags);
    if (task.isRedBag) PayRedBag(task.taskReward, task.RedBagID, at);
    else PayGold(task.taskReward, at);
    ++dailyClaims;
  }
  // Sent after an ordinary task's flag is saved, so a list that reloads on the refresh reads the
  // row as complete.
  SendMsg(MsgNameDefine::HIDE_EVERYDAY_TASKDOT, {});
  SendMsg(MsgNameDefine::REFRESH_EVERYDAY_TASK, {});
  Event("dailyTask_finish", "dailyTask_id", taskID);
  Event("dailyTask_getReward", "dailyTask_id", taskID);
  return true;
}

bool TaskManager::ClaimAchievement(int32_t taskID, base::Vec3 at) {
  const TaskData task = GetAchievementTaskInfo(taskID);
  if (task.taskName.empty() || AchievementStatus(task) != TaskStatus::done) return false;
  auto* data = DataManager::Instance();
  const size_t i = static_cast<size_t>(taskID);
  auto targets = data->AchievementTaskIsComplete();
  const auto steps = data->AchievementTaskMinValue();
  const auto caps = data->AchievementTaskMaxValue();
  // Tests the target just met, so it must precede the raise below; otherwise reaching the cap
  // would finish the achievement without its last claim.
  if (targets[i] >= caps[i]) {
    auto finished = data->AchievementTaskIsCompleteState();
    finished[i] = true;
    data->SetAchievementTaskIsCompleteState(finished);
  }
  // The last step may be shorter: 280 plus 50 under a cap of 300 becomes 300. At the cap the
  // target no longer moves.
  targets[i] = std::min(targets[i] + steps[i], caps[i]);
  data->SetAchievementTaskIsComplete(targets);
  SendMsg(MsgNameDefine::HIDE_ACHIEVEMENT_TASKDOT, {});
  SendMsg(MsgNameDefine::REFRESH_ACHIEVEMENT_TASK, {});
  if (task.isRedBag) PayRedBag(task.taskReward, task.RedBagID, at);
  else PayGold(task.taskReward, at);
  ++achievementClaims;
  Event("achievement_finish", "achievement_id", taskID);
  Event("achievement_getReward", "achievement_id", taskID);
  return true;
}

// A step of 0 counts as task 1. With 50 rows, step 51 means the chain is over and gives null, as
// does an id the table doesn't hold, so callers must check.
const TaskTable* TaskManager::CurrentGuideTask() {
  const int32_t id = std::max(DataManager::Instance()->TaskStep(), 1);
  auto* tasks = TaskTableMgr::Instance();
  if (id >= tasks->TableCount() + 1) return nullptr;
  for (const TaskTable& row : tasks->GetList())
    if (row.Id == id) return &row;
  return nullptr;
}

// For items with levels, the progress is the level itself, provided the table row for that level
// is among the unlocked ones; otherwise it is 0. Unlock and upgrade tasks share this reading and
// differ by the target value they are compared with.
int32_t TaskManager::GuideProgress(const TaskTable& row) {
  auto* data = DataManager::Instance();
  switch (row.Type) {
    case TaskTable::TASK_SHOP_UNLOCK:
    case TaskTable::TASK_SHOP_UPGRADE: {
      const auto levels = data->ShopList();
      return UnlockedLevel(levels, row.Target, ShopTableMgr::Instance()->FindByTypeAndLevel(row.Target, LevelOrFirst(levels, row.Target)),
                           data->GetUnlockShopList());
    }
    case TaskTable::TASK_DISHES_UNLOCK:
    case TaskTable::TASK_DISHES_UPGRADE: {
      const auto levels = data->DishesList();
      return UnlockedLevel(levels, row.Target,
                           DishesTableMgr::Instance()->FindByTypeAndLevel(row.Target, LevelOrFirst(levels, row.Target)),
                           data->GetUnlockDishesList());
    }
    case TaskTable::TASK_ADORNMENT_UNLOCK:
    case TaskTable::TASK_ADORNMENT_UPGRADE: {
      const auto levels = data->AdornmentList();
      return UnlockedLevel(levels, row.Target,
                           AdornmentTableMgr::Instance()->FindByTypeAndLevel(row.Target, LevelOrFirst(levels, row.Target)),
                           data->GetUnlockAdornmentList());
    }
    case TaskTable::TASK_STAFF_UPGRADE: {
      const auto levels = data->StaffList();
      return UnlockedLevel(levels, row.Target, StaffTableMgr::Instance()->FindByTypeAndLevel(row.Target, LevelOrFirst(levels, row.Target)),
                           data->GetUnlockStaffList());
    }
    case TaskTable::TASK_COLLECT: return data->TaskCollectCount();
    case TaskTable::TASK_AUTO: return data->TaskAutoeCount();
    case TaskTable::TASK_DOUBLE: return data->TaskDoubleCount();
    case TaskTable::TASK_RECEPTION_UPGRADE: return data->ReceptionLevel();
    case TaskTable::TASK_STREET_UPGRADE: return data->StreetLevel();
    // Special guests of three kinds count together, as in the first daily task.
    case TaskTable::TASK_CUSTOMER_FAT:
      return data->TaskCustomerFatCount() + data->TaskCustomerStarCount() + data->TaskCustomerTourGuideCount();
    default: return 0;  // TASK_CUSTOMER_STAR has no source
  }
}

bool TaskManager::ClaimGuideTask(base::Vec3 at, base::Vec3 textAt) {
  const TaskTable* row = CurrentGuideTask();
  if (!row || GuideProgress(*row) < row->TargetValue) return false;
  const int32_t id = row->Id, reward = row->Reward;
  Event("mainTask_finish", "mainTask_id", id);
  Event("mainTask_getReward", "mainTask_id", id);
  SendMsg(MsgNameDefine::REFRESH_REVENUE, MsgArgs{at, reward});
  SendMsg(MsgNameDefine::MSG_UP_REVENUE, MsgArgs{textAt, reward});
  auto* data = DataManager::Instance();
  // The same floor of 1 as in CurrentGuideTask: a step of 0 stood for task 1, so it must become 2,
  // or task 1 would come up again.
  data->SetTaskStep(std::max(data->TaskStep(), 1) + 1);
  ++guideClaims;
  return true;
}

void TaskManager::PayGold(int32_t amount, base::Vec3 at) {
  SendMsg(MsgNameDefine::REFRESH_REVENUE, MsgArgs{at, amount, kRewardLayerOrder});
  SendMsg(MsgNameDefine::MSG_UP_REVENUE, MsgArgs{at, amount});
}

// The same unit count goes into the reward message as a decimal and into the floating amount as an
// integer.
void TaskManager::PayRedBag(int32_t units, int32_t redBagId, base::Vec3 at) {
  // 2000 units are 0.2 yuan; the main panel asks the server for the money.
  SendMsg(MsgNameDefine::REFRESH_REWARD, MsgArgs{MsgReward(at, base::Decimal(units), redBagId, 2, true, kRewardLayerOrder)});
  SendMsg(MsgNameDefine::MSG_UP_REVENUE, MsgArgs{at, units, kRewardLayerOrder});
}
