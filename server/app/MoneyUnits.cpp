/*
 * Converts between decimal yuan and integer units by way of the decimal's text, in both
 * directions. Parsing never rounds: an amount that has no exact unit count, or lies past the
 * limit, comes back as none.
 */
#include "app/MoneyUnits.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

namespace server {

std::optional<std::int64_t> MoneyUnits::FromDecimal(const base::Decimal& yuan, std::int64_t limit) {
  // Works on the decimal's own digits, so no binary rounding can creep in.
  const std::string text = yuan.ToString();
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') {
    for (std::size_t k = 1; k < text.size(); ++k) {
      if (text[k] != '0' && text[k] != '.') return std::nullopt;  // negative
    }
    return 0;  // "-0.00"
  }
  std::int64_t whole = 0;
  bool digits = false;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    whole = whole * 10 + (text[i] - '0');
    digits = true;
    // Stops a long run of digits before it can overflow, leaving one yuan of slack to the exact
    // check at the end. With a limit of 30000, 4 passes here and fails there, while 5 fails here.
    if (whole > limit / kPerYuan + 1) return std::nullopt;
  }
  std::int64_t fraction = 0;
  int places = 0;
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++places) {
      if (places >= 4) {
        if (text[i] != '0') return std::nullopt;  // finer than one unit
        continue;
      }
      fraction = fraction * 10 + (text[i] - '0');
      digits = true;
    }
  }
  if (!digits || i != text.size()) return std::nullopt;
  // Scales short fractions to four places: "0.3" gives fraction 3 with one place and becomes 3000.
  for (int p = std::min(places, 4); p < 4; ++p) fraction *= 10;
  std::int64_t units = whole * kPerYuan + fraction;
  if (units > limit) return std::nullopt;
  return units;
}

base::Decimal MoneyUnits::ToDecimal(std::int64_t units) {
  const bool negative = units < 0;
  // Negating as unsigned is defined even for the smallest int64.
  const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
  std::string fraction = fmt::format("{:04d}", magnitude % kPerYuan);
  while (fraction.size() > 2 && fraction.back() == '0') fraction.pop_back();
  std::string text = fmt::format("{}{}.{}", negative ? "-" : "", magnitude / kPerYuan, fraction);
  return base::Decimal::TryParse(text).value_or(base::Decimal{});
}

}  // namespace server
