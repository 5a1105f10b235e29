#pragma once
// The check-in ("打卡") streak: a day counts when the automatic-service boost was used five
// times that day; the server keeps the number of consecutive check-in days; reaching 5, 15,
// 30, 90, 180 and 365 days unlocks a one-time payment to the player's WeChat, paid in order.
// SignWithdrawGear on the main record is the only record of the tiers paid.

#include <cstdint>
#include <vector>

#include "base/Decimal.h"
#include "framework/MsgRoles.h"
#include "framework/Singleton.h"

struct SignInModel {
  int32_t CompleteDays = 0;
  base::Decimal Withdraw;
};

class SignInContral : public Common::Singleton<SignInContral>, public IMsgSender {
 public:
  static constexpr int32_t kUsesPerCheckIn = 5;

  int32_t SignInDays = 0;
  int32_t TodayAutoMatic = 0;
  std::vector<SignInModel> signIns;
  int32_t CompleteDay = 0;
  // Check-ins reported and tiers paid while the game runs (headless facts).
  int32_t checkInsReported = 0, tiersPaid = 0;

  // After the main record: the streak from the server, the tier paid, the tier list.
  void InitSign();
  // After the daily record: today's automatic-service uses.
  void InitTimeSign();
  // An automatic-service boost was granted: the fifth use of the day reports the check-in.
  void CheckEveryDayTask();
  void InputSignIn();
  int32_t GetTodayAutoMatic() const { return TodayAutoMatic < kUsesPerCheckIn ? TodayAutoMatic : kUsesPerCheckIn; }
  // The tier to pay next: the first whose days exceed the last one paid; 5 when all are.
  int32_t GetNowSignDay() const;
  void ModifyWithdrawType(int32_t day);
  void modifyDay() { SignInDays += 1; }

  static std::vector<SignInModel> Tiers();
};
