// The local withdrawal rules in their order, and the cash-out prompt's texts.
#include <gtest/gtest.h>

#include "cashout/DialogWithDrawGo.h"
#include "cashout/WdItem.h"
#include "cashout/WithdrawRules.h"

namespace {

// The parse result is dereferenced unchecked, so the text must be a valid decimal.
base::Decimal Yuan(const char* text) { return *base::Decimal::TryParse(text); }

// In the cases below, type 0 tiers are refused as small and type 1 as large. A count above zero
// means the tier is still open; a zero shop level or day count sets no such condition.
wire::WdMoneyLevel Tier(std::int32_t type, const char* money, std::int32_t count, std::int32_t shopLevel,
                        std::int32_t days) {
  wire::WdMoneyLevel tier;
  tier.type = type;
  tier.money = Yuan(money);
  tier.count = count;
  tier.shop_level = shopLevel;
  tier.days = days;
  return tier;
}

// The shipped tiers: 0.30 new player, 1 at street level 3, 5 after 3 days, 10 after 7 days.
wire::WdConfig Shipped(std::int32_t dailyMax = 3) {
  wire::WdConfig config;
  // Positions matter: a case's index picks its tier from this list, and the order rule looks at
  // earlier entries of the same type.
  config.money_level = {Tier(0, "0.30", 1, 0, 0), Tier(0, "1", 1, 3, 0), Tier(1, "5", 1, 0, 3), Tier(1, "10", 1, 0, 7)};
  config.withdrawDailyMax = dailyMax;
  return config;
}

WithdrawFacts Facts(bool bound, const char* balance, int level, int days, int today) {
  WithdrawFacts facts;
  facts.bound = bound;
  facts.balance = Yuan(balance);
  facts.streetLevel = level;
  facts.activeDays = days;
  facts.withdrawnToday = today;
  return facts;
}

TEST(WithdrawRules, EachRuleRefusesInItsOrderWithItsReasonAndWhatThePlayerSees) {
  using Action = WithdrawRefusal::Action;
  // With the 0.30 tier used up, the order rule no longer blocks the 1 yuan tier, so the
  // street-level case reaches its own refusal.
  auto usedFirst = Shipped();
  usedFirst.money_level[0].count = 0;
  // Both small tiers are spent here, so only the open 5 yuan tier can hold back the 10 yuan one.
  auto usedSmall = Shipped();
  usedSmall.money_level[0].count = 0;
  usedSmall.money_level[1].count = 0;
  struct Case {
    const char* what;
    wire::WdConfig config;
    std::size_t index;
    WithdrawFacts facts;
    const char* key;  // "" : allowed
    const char* text;
    Action action;
    const char* tip;
  };
  // Each row meets the conditions it is not about. For the small-tier order, balance 9 and level 3
  // satisfy the 1 yuan tier, yet the 0.30 tier still has count 1, so reason_5 results. The 5 yuan
  // tier passes with both small tiers open.
  const Case cases[] = {
      {"not bound: log in, nothing else", Shipped(), 0, Facts(false, "100", 9, 9, 0), "reason_1", "登录", Action::Login, ""},
      {"balance below", Shipped(), 0, Facts(true, "0.29", 1, 0, 0), "reason_2", "当前余额不足", Action::Tip, "当前余额不足"},
      {"balance equal is enough", Shipped(), 0, Facts(true, "0.30", 1, 0, 0), "", "", Action::Tip, ""},
      {"street level", usedFirst, 1, Facts(true, "9", 2, 0, 0), "reason_3", "街道等级", Action::Tip,
       "小吃街等级到达3级即可提现"},
      {"active days", Shipped(), 2, Facts(true, "9", 1, 2, 0), "reason_4", "活跃天数", Action::Tip, "活跃天数未达标"},
      {"small tier after an open one", Shipped(), 1, Facts(true, "9", 3, 0, 0), "reason_5", "小额顺序提现", Action::Tip,
       "请依次提现"},
      {"large tier after an open large one", usedSmall, 3, Facts(true, "99", 1, 7, 0), "reason_5", "大额顺序提现",
       Action::Tip, "请依次提现"},
      {"large tier waits only for large ones", Shipped(), 2, Facts(true, "9", 1, 3, 0), "", "", Action::Tip, ""},
      {"daily cap: come back tomorrow", Shipped(1), 0, Facts(true, "9", 1, 0, 1), "reason_6", "提现次数",
       Action::ComeBackTomorrow, ""},
  };
  for (const auto& c : cases) {
    auto refusal = WithdrawRules::Check(c.config, c.index, c.facts);
    // An allowed row has no refusal to compare, so its text, action and tip are placeholders and
    // go unread.
    if (std::string(c.key).empty()) {
      EXPECT_FALSE(refusal) << c.what;
      continue;
    }
    // This must stop the test on failure, because the lines below dereference the refusal.
    ASSERT_TRUE(refusal) << c.what;
    EXPECT_EQ(refusal->reasonKey, c.key) << c.what;
    EXPECT_EQ(refusal->reasonText, c.text) << c.what;
    EXPECT_EQ(refusal->action, c.action) << c.what;
    EXPECT_EQ(refusal->tip, c.tip) << c.what;
  }
}

// The figures fit 10,000 units to the yuan: 2500 is 0.25 and shows 0, while 25000 is 2.5 and shows
// 2. Text that is not a number gives an empty result.
TEST(WithdrawRules, TheCashOutPromptShowsUnitsAndWholeYuanRoundedDown) {
  auto texts = DialogWithDrawGo::Texts("2500");
  ASSERT_TRUE(texts);
  EXPECT_EQ(texts->first, "+2500");
  EXPECT_EQ(texts->second, "约0元");
  EXPECT_EQ(DialogWithDrawGo::Texts("25000")->second, "约2元");
  EXPECT_FALSE(DialogWithDrawGo::Texts("12a"));
}

// The 5 yuan tier is labelled as once only, without its 3 days. A small tier names its street
// level if it has one, and otherwise reads as a newcomer's offer.
TEST(WithdrawRules, TierRowsNameTheirCondition) {
  EXPECT_EQ(WdItem::ConditionLabel(Tier(1, "5", 1, 0, 3)), "仅一次");
  EXPECT_EQ(WdItem::ConditionLabel(Tier(0, "1", 1, 3, 0)), "街道3级");
  EXPECT_EQ(WdItem::ConditionLabel(Tier(0, "0.30", 1, 0, 0)), "新人专享");
}

}  // namespace
