/*
 * Decides whether a tier may be requested by testing one rule after another and returning at the
 * first failure. It reads only its arguments, so the caller must supply current facts.
 */
#include "cashout/WithdrawRules.h"

#include <fmt/format.h>

std::optional<WithdrawRefusal> WithdrawRules::Check(const wire::WdConfig& config, std::size_t index,
                                                    const WithdrawFacts& facts) {
  // A position outside the list, such as an empty configuration, is refused with no reason or tip
  // text.
  if (index >= config.money_level.size()) return WithdrawRefusal{"", "", WithdrawRefusal::Action::Tip, ""};
  const wire::WdMoneyLevel& tier = config.money_level[index];
  using Action = WithdrawRefusal::Action;
  if (!facts.bound) return WithdrawRefusal{"reason_1", "登录", Action::Login, ""};
  // A balance equal to the tier is enough.
  if (facts.balance < tier.money) return WithdrawRefusal{"reason_2", "当前余额不足", Action::Tip, "当前余额不足"};
  const bool large = tier.type != 0;
  if (!large && facts.streetLevel < tier.shop_level) {
    return WithdrawRefusal{"reason_3", "街道等级", Action::Tip, fmt::format("小吃街等级到达{0}级即可提现", tier.shop_level)};
  }
  if (large && facts.activeDays < tier.days) return WithdrawRefusal{"reason_4", "活跃天数", Action::Tip, "活跃天数未达标"};
  // A small tier waits for any earlier tier still available, a large one only for earlier tiers of
  // type 1. With a type 0 tier open at position 0, a small tier at 1 is refused but a large one
  // passes this rule.
  for (std::size_t i = 0; i < index; ++i) {
    const wire::WdMoneyLevel& earlier = config.money_level[i];
    if (earlier.count != 1) continue;
    if (large && earlier.type == 1) return WithdrawRefusal{"reason_5", "大额顺序提现", Action::Tip, "请依次提现"};
    if (!large) return WithdrawRefusal{"reason_5", "小额顺序提现", Action::Tip, "请依次提现"};
  }
  // The limit is inclusive: with a maximum of 3, the fourth request of a day is refused.
  if (facts.withdrawnToday >= config.withdrawDailyMax) {
    return WithdrawRefusal{"reason_6", "提现次数", Action::ComeBackTomorrow, ""};
  }
  return std::nullopt;
}
