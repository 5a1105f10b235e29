#pragma once
// Cash on the wire is a decimal of yuan; the server counts integer units of 1/10000 yuan.

#include <cstdint>
#include <optional>

#include "base/Decimal.h"

namespace server {

class MoneyUnits {
 public:
  static constexpr std::int64_t kPerYuan = 10000;

  // None for negative amounts, amounts finer than 1/10000 yuan, or amounts past `limit` units.
  static std::optional<std::int64_t> FromDecimal(const base::Decimal& yuan, std::int64_t limit);
  // With at least two decimals: 3000 units are 0.30, 12345 units 1.2345.
  static base::Decimal ToDecimal(std::int64_t units);
};

}  // namespace server
