/*
 * Turns a name's digits into an integer in two passes: a check of the form, then std::from_chars
 * for the value and the range.
 */
#include "framework/StringAddUnit.h"

#include <algorithm>
#include <charconv>

#include "framework/LogUtils.h"

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

int32_t StringAddUnit::ToInt(std::string_view text) {
  std::string_view digits = text;
  const bool negative = !digits.empty() && digits.front() == '-';
  // Only one sign is removed, so "+-3" fails the digit check. A plus must go because from_chars
  // does not accept it.
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
  if (!std::all_of(digits.begin(), digits.end(), IsDigit)) {
    LogUtils::LogError("ToInt", text);
    return 0;
  }
  if (digits.empty()) return 0;

  // Parsed with its sign, so the smallest 32-bit value is in range.
  const std::string_view number = negative ? text : digits;
  int32_t value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  // "2147483648" is out of range and answers 0, while "-2147483648" passes.
  if (error != std::errc() || end != number.data() + number.size()) {
    LogUtils::LogError("ToInt", text);
    return 0;
  }
  return value;
}
