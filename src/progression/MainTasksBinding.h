#pragma once
// The main panel's view of the tasks: the daily and achievement rows for its badge, and the
// guide-task widget on its "GuideTask" node.

#include "screens/IMainTasks.h"

class MainTasksBinding : public IMainTasks {
 public:
  std::vector<MainTaskProgress> DailyTasks() override;
  std::vector<MainTaskProgress> Achievements() override;
  void AttachGuideTask(engine::Node* guideTask) override;
};
