#pragma once
// The tasks as the main panel counts them for its badge, and the guide-task widget it
// carries. The default has no tasks (the badge stays hidden) and no widget.

#include <cstdint>
#include <vector>

namespace engine {
class Node;
}

// One task's progress at the moment it is read.
struct MainTaskProgress {
  int32_t id = 0;
  // Reward taken (daily) or finished for good (achievement).
  bool finished = false;
  int64_t current = 0;
  int64_t max = 0;
};

class IMainTasks {
 public:
  virtual ~IMainTasks() = default;

  // Daily tasks by id from 0, and the achievements.
  virtual std::vector<MainTaskProgress> DailyTasks() { return {}; }
  virtual std::vector<MainTaskProgress> Achievements() { return {}; }
  // Adds the guide-task widget to the panel's "GuideTask" node and loads the current task.
  virtual void AttachGuideTask(engine::Node* /*guideTask*/) {}
};
