#pragma once
// Red-envelope units and yuan. Every red-envelope amount of the game (customer payments,
// table reward columns, special-customer offers, the promotion's pot) counts units of
// 1/10000 yuan; the server and the cash balance count yuan. Both directions are exact
// decimal arithmetic, so 1500 units are 0.1500 yuan and never 0.14999.

#include <cstdint>

#include "base/Decimal.h"

class RedpackAndMoney {
 public:
  static inline const base::Decimal kUnitsPerYuan{10000};

  // Yuan of an amount of units: units x 0.0001, without trailing zeros.
  static base::Decimal GetMoneyByRedPack(const base::Decimal& units);
  // Units of an amount in yuan: yuan x 10000.
  static base::Decimal GetRedPackByMoney(const base::Decimal& money);
  // Whole units of an amount in yuan, truncated toward zero; 0 when the amount has no 64-bit
  // count of units (it is logged, it does not end the game).
  static int64_t WholeRedPackByMoney(const base::Decimal& money);
};
