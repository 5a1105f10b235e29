#include "street/RedpackAndMoney.h"

#include <exception>
#include <string>

#include "framework/LogUtils.h"

// Exact either way: a count of units always has a finite amount in yuan. Dividing gives it
// without trailing zeros (1500 units are 0.15 yuan, not 0.1500), the text the server writes
// for the same amount, so a balance reads the same before and after a restart.
base::Decimal RedpackAndMoney::GetMoneyByRedPack(const base::Decimal& units) { return units / kUnitsPerYuan; }

base::Decimal RedpackAndMoney::GetRedPackByMoney(const base::Decimal& money) { return money * kUnitsPerYuan; }

int64_t RedpackAndMoney::WholeRedPackByMoney(const base::Decimal& money) {
  try {
    return GetRedPackByMoney(money).ToInt64();
  } catch (const std::exception& e) {
    LogUtils::LogWarn("RedpackAndMoney", std::string("red-envelope value out of range: ") + e.what());
    return 0;
  }
}
