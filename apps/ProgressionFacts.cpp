/*
 * Samples the progression records after a step and turns them into report lines. The first sample
 * on the main panel fixes the starting values; later ones overwrite the current values, so the
 * last sample taken there is what the report shows. The guide step is the exception, as it is also
 * followed away from that panel. The granted and refused reward counts are not sampled here: the
 * session's runner fills them in before the report is formatted.
 */
#include "ProgressionFacts.h"

#include <fmt/format.h>

#include <algorithm>

#include "data/records/DataManager.h"
#include "framework/PanelMgr.h"
#include "progression/NoviceControl.h"
#include "progression/SignInContral.h"
#include "progression/TaskManager.h"

void ProgressionFacts::Watch(double gameSeconds) {
  // Kept above the panel check so that steps reached while another panel is shown count; the
  // maximum holds even if the counter drops.
  if (NoviceControl::HasInstance()) guideStepReached = std::max(guideStepReached, NoviceControl::Instance()->NoviceIndex());
  PanelBase* shown = PanelMgr::Instance()->current();
  if (!shown || shown->type() != PanelName::PanelMain) return;
  auto* data = DataManager::Instance();
  // Taken once, on the first sample with the main panel up, so progress during start-up is not
  // part of the difference.
  if (!watching) {
    watching = true;
    taskStepStart = data->TaskStep();
    streetLevelStart = data->StreetLevel();
    todayCustomersStart = data->TodayCustomerCount();
    levelRewardsStart = data->GetStreetUpRewardCount();
  }
  auto* sign = SignInContral::Instance();
  signInDays = sign->SignInDays;
  checkInsReported = sign->checkInsReported;
  signTiersPaid = sign->tiersPaid;
  signLastTier = data->SignWithdrawGear();
  // A difference from the start: 2 rewards on record then and 5 now give 3 taken.
  levelRewardsTaken = data->GetStreetUpRewardCount() - levelRewardsStart;
  levelRewardsDue = data->GetStreetUpCanGetRewardCount();
  const int32_t level = data->StreetLevel();
  // The stored level is 0 before the first sample, so the level held at the start is not recorded
  // as a rise. A change from 3 to 4 at 90 seconds is stored as level 4 at minute 1.5.
  if (level != streetLevel && streetLevel != 0) {
    streetLevelReachedAt = gameSeconds / 60;
    streetLevelRises.emplace_back(level, streetLevelReachedAt);
  }
  streetLevel = level;
  guideDone = data->IsGuide();
  taskStepEnd = data->TaskStep();
  auto* tasks = TaskManager::Instance();
  dailyClaimed = tasks->dailyClaims;
  achievementsClaimed = tasks->achievementClaims;
  guideTasksClaimed = tasks->guideClaims;
  todayCustomersEnd = data->TodayCustomerCount();
}

std::string ProgressionFacts::Format() const {
  std::string out;
  out += fmt::format("guide done: {}\n", guideDone ? "yes" : "no");
  out += fmt::format("guide step reached: {}\n", guideStepReached);
  out += fmt::format("guide task step: {} -> {}\n", taskStepStart, taskStepEnd);
  out += fmt::format("tasks claimed daily: {}\n", dailyClaimed);
  out += fmt::format("tasks claimed achievement: {}\n", achievementsClaimed);
  out += fmt::format("tasks claimed guide: {}\n", guideTasksClaimed);
  out += fmt::format("sign-in streak: {}\n", signInDays);
  out += fmt::format("sign-in check-ins reported: {}\n", checkInsReported);
  out += fmt::format("sign-in tiers paid: {}\n", signTiersPaid);
  out += fmt::format("sign-in last tier paid: {}\n", signLastTier);
  out += fmt::format("level rewards taken: {}\n", levelRewardsTaken);
  out += fmt::format("level rewards due: {}\n", levelRewardsDue);
  if (streetLevelReachedAt >= 0)
    out += fmt::format("street level reached: {} at {:.1f} minutes\n", streetLevel, streetLevelReachedAt);
  else
    out += fmt::format("street level reached: {} (held since the start)\n", streetLevel);
  std::string rises;
  for (const auto& [level, minute] : streetLevelRises) rises += fmt::format("{}{}@{:.1f}", rises.empty() ? "" : " ", level, minute);
  out += fmt::format("street levels reached at minutes: {}\n", rises.empty() ? "-" : rises);
  out += fmt::format("server rewards granted: {}\n", rewardsGranted);
  out += fmt::format("server rewards refused: {}\n", rewardsRefused);
  out += fmt::format("customers served today: {} -> {}\n", todayCustomersStart, todayCustomersEnd);
  return out;
}
