/*
 * Counts the day's boosts, reports a check-in to the server and tracks which reward tier comes
 * next. InitSign and InitTimeSign load the state that CheckEveryDayTask and GetNowSignDay work on.
 */
#include "progression/SignInContral.h"

#include "analytics/DotManager.h"
#include "data/records/DataManager.h"
#include "framework/MsgNameDefine.h"
#include "net/client/CommHttpManager.h"

std::vector<SignInModel> SignInContral::Tiers() {
  // The tiers must stay in ascending order, as GetNowSignDay takes the first match. The fractional
  // amounts are parsed from text because 0.8 has no exact binary form.
  return {{5, base::Decimal::Parse("0.8")}, {15, base::Decimal::Parse("8.8")}, {30, base::Decimal(30)},
          {90, base::Decimal(99)},          {180, base::Decimal(300)},         {365, base::Decimal(666)}};
}

void SignInContral::InitSign() {
  CommHttpManager::Instance()->GetUserActivity([](const wire::UserActivityDataBasic& answer) {
    auto* sign = SignInContral::Instance();
    // An answer with no entry counts as a streak of 0 days.
    sign->SignInDays = answer.GetUserActivityResp.empty() ? 0 : answer.GetUserActivityResp.front().days;
  });
  CompleteDay = DataManager::Instance()->SignWithdrawGear();
  signIns = Tiers();
}

void SignInContral::InitTimeSign() { TodayAutoMatic = DataManager::Instance()->TodayAutoMatic(); }

void SignInContral::CheckEveryDayTask() {
  auto* data = DataManager::Instance();
  data->SetTodayAutoMatic(data->TodayAutoMatic() + 1);
  const int32_t before = TodayAutoMatic;
  TodayAutoMatic += 1;
  // Compares the count before the increment, so only the step from 4 to 5 reports; a sixth use
  // sees 5 and does not report again.
  if (before == kUsesPerCheckIn - 1) InputSignIn();
  SendMsg(MsgNameDefine::UPDATEMAINSING, MsgArgs{std::to_string(GetTodayAutoMatic())});
}

void SignInContral::InputSignIn() {
  DotManager::Instance()->sendEvent("Card_daily_finish", DottingType::Tga);
  ++checkInsReported;
  CommHttpManager::Instance()->SetUserActivity([](const wire::UserActivityData& answer) {
    SignInContral::Instance()->SignInDays = answer.days;
  });
}

int32_t SignInContral::GetNowSignDay() const {
  const auto tiers = signIns.empty() ? Tiers() : signIns;
  // With 15 paid the result is 30.
  for (const auto& tier : tiers)
    if (tier.CompleteDays > CompleteDay) return tier.CompleteDays;
  return tiers.front().CompleteDays;
}

void SignInContral::ModifyWithdrawType(int32_t day) {
  // The field and the record change together, because InitSign reloads the field from the record.
  CompleteDay = day;
  DataManager::Instance()->SetSignWithdrawGear(day);
}
