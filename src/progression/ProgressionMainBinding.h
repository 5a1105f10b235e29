#pragma once
// The main panel's view of progression: its novice-guide steps (solicit, tasks, cash) drawn
// by NoviceControl, and the check-in streak of SignInContral.

#include "screens/IMainProgression.h"

class ProgressionMainBinding : public IMainProgression {
 public:
  int NoviceStep() override;
  void SetNoviceStep(int index) override;
  void StartNovice(const MainNoviceStep& step) override;
  void CloseNovice() override;

  std::string TodaySignSteps() override;
  void ModifyDay() override;
  void InitSign() override;
  void InitTimeSign() override;
  void CheckEveryDayTask() override;
};
