/*
 * Copies the state of the daily and achievement tasks from TaskManager into plain rows for the
 * main panel, and puts a working guide widget on a given node.
 */
#include "progression/MainTasksBinding.h"

#include "progression/GuideTaskControl.h"
#include "progression/TaskManager.h"

std::vector<MainTaskProgress> MainTasksBinding::DailyTasks() {
  std::vector<MainTaskProgress> rows;
  auto* tasks = TaskManager::Instance();
  for (int id = 0; id < TaskManager::kDailyCount; ++id) {
    const TaskData t = tasks->GetEveryDayTaskInfo(id);
    // The second value is true only for TaskStatus::complete, so a task that is done but still
    // unclaimed gives false.
    rows.push_back({id, tasks->DailyStatus(t) == TaskStatus::complete, t.currentValue, t.maxValue});
  }
  return rows;
}

std::vector<MainTaskProgress> MainTasksBinding::Achievements() {
  std::vector<MainTaskProgress> rows;
  auto* tasks = TaskManager::Instance();
  for (int id = 0; id < TaskManager::kAchievementCount; ++id) {
    const TaskData t = tasks->GetAchievementTaskInfo(id);
    rows.push_back({id, tasks->AchievementStatus(t) == TaskStatus::complete, t.currentValue, t.maxValue});
  }
  return rows;
}

void MainTasksBinding::AttachGuideTask(engine::Node* guideTask) {
  if (!guideTask) return;
  auto* widget = guideTask->GetComponent<GuideTaskControl>();
  // An existing widget is reused, so a repeated call only runs InitTask again.
  if (!widget) widget = guideTask->AddComponent<GuideTaskControl>();
  widget->InitTask();
}
