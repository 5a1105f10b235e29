#pragma once
// Sign-in and the novice guide as the main panel uses them. The defaults
// read today's sign-in steps from the player state and draw no guide overlay.

#include <algorithm>
#include <functional>
#include <string>

#include "base/Vec3.h"
#include "data/records/DataManager.h"

// One guide step the panel asks the novice overlay to draw (NoviceControl.StartNovice).
struct MainNoviceStep {
  int index = 0;
  int arrowStyle = 1;
  int arrowPosition = -1;
  std::function<void()> next;
  base::Vec3 highlightAt;
  float width = 0;
  float height = 0;
  base::Vec3 textAt;
};

class IMainProgression {
 public:
  virtual ~IMainProgression() = default;

  // Sign-in steps counted today, at most 5 (SignInContral.GetTodayAutoMatic).
  virtual std::string TodaySignSteps() { return std::to_string(std::min(DataManager::Instance()->TodayAutoMatic(), 5)); }
  // Test control: the sign-in day count + 1 (SignInContral.modifyDay).
  virtual void ModifyDay() {}
  // Start-up, once the main record arrived: the streak and the tiers (SignInContral.InitSign).
  virtual void InitSign() {}
  // Start-up, once the daily record arrived: today's uses (SignInContral.InitTimeSign).
  virtual void InitTimeSign() {}
  // An automatic-service boost was granted (SignInContral.CheckEveryDayTask): the boost
  // dialog calls it after the video.
  virtual void CheckEveryDayTask() {}

  // The guide's current step index (NoviceControl's).
  virtual int NoviceStep() { return noviceStep; }
  virtual void SetNoviceStep(int index) { noviceStep = index; }
  virtual void StartNovice(const MainNoviceStep& /*step*/) {}
  virtual void CloseNovice() {}

 protected:
  int noviceStep = 0;
};
