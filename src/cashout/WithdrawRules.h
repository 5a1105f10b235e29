#pragma once
// The local rules a withdrawal tier must pass before the request goes to the server, in the
// order the dialog checks them. The first rule that fails names its reason (the single
// property of "withdraw_no_reason") and what the player is shown.

#include <cstdint>
#include <optional>
#include <string>

#include "base/Decimal.h"
#include "net/wire/WdConfig.h"

struct WithdrawFacts {
  bool bound = false;  // the account has a WeChat open id
  base::Decimal balance;
  std::int32_t streetLevel = 1;
  std::int32_t activeDays = 0;
  std::int32_t withdrawnToday = 0;
};

struct WithdrawRefusal {
  enum class Action { Tip, Login, ComeBackTomorrow };
  std::string reasonKey;   // "reason_1" ... "reason_6"
  std::string reasonText;  // its value
  Action action = Action::Tip;
  std::string tip;         // for Action::Tip
};

class WithdrawRules {
 public:
  // None when tier `index` of `config` may be requested.
  static std::optional<WithdrawRefusal> Check(const wire::WdConfig& config, std::size_t index,
                                              const WithdrawFacts& facts);
};
