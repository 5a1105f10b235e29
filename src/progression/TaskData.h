#pragma once
// One task row as the task lists and the guide-task widget show it, built fresh from the
// player state each time.

#include <cstdint>
#include <string>

enum class TaskType { everyDayTask = 0, achievementTask = 1 };
enum class TaskStatus { todo = 0, done = 1, complete = 2 };
enum class GuideTaskBtnType { complete = 0, go = 1 };

struct TaskData {
  int32_t taskID = 0;
  TaskType taskType = TaskType::everyDayTask;
  std::string taskName;
  TaskStatus status = TaskStatus::todo;
  int32_t maxValue = 0;
  int32_t currentValue = 0;
  int32_t taskReward = 0;
  bool isRedBag = false;
  int32_t RedBagID = 0;
};
