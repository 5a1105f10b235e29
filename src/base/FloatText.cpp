/*
 * Parsing runs through two templates shared by the float and double overloads: ParseWhole calls
 * ParsePrefix and also requires that no text is left over. ParsePrefix looks at both the parsed
 * value and the characters it came from to tell a range error from a real zero or infinity.
 * Formatting is left to fmt.
 */
#include "base/FloatText.h"

#include <fast_float/fast_float.h>
#include <fmt/format.h>

#include <cmath>

namespace base {
namespace {

// fast_float gives infinity for a number above the range and zero below it, without saying
// so; a non-zero digit before the exponent tells an underflow from a real zero.
bool HasNonZeroDigit(std::string_view number) {
  // "1e-400" returns true at the 1; "0.0e5" stops at the e, so the exponent's 5 does not count.
  for (char c : number) {
    if (c == 'e' || c == 'E') break;
    if (c >= '1' && c <= '9') return true;
  }
  return false;
}

bool NamesInfinityOrNan(std::string_view number) {
  for (char c : number)
    if (c == 'i' || c == 'I' || c == 'n' || c == 'N') return true;
  return false;
}

template <typename T>
FloatParse ParsePrefix(std::string_view text, T& value, size_t& consumed) {
  consumed = 0;
  T parsed{};
  const auto result = fast_float::from_chars(text.data(), text.data() + text.size(), parsed);
  if (result.ec != std::errc()) return FloatParse::kInvalid;
  // Set before the range checks, so an out-of-range number still reports its length, which
  // JsonTreeParser::Number compares with the text size.
  consumed = static_cast<size_t>(result.ptr - text.data());
  const std::string_view number = text.substr(0, consumed);
  // An infinity spelled out in the text is a value; one that came from digits is an overflow.
  if (!NamesInfinityOrNan(number)) {
    if (std::isinf(parsed)) return FloatParse::kOutOfRange;
    if (parsed == 0 && HasNonZeroDigit(number)) return FloatParse::kOutOfRange;
  }
  value = parsed;
  return FloatParse::kOk;
}

template <typename T>
bool ParseWhole(std::string_view text, T& value) {
  size_t consumed = 0;
  T parsed{};
  // "1.5x" consumes 3 of 4 characters and fails, leaving value untouched.
  if (ParsePrefix(text, parsed, consumed) != FloatParse::kOk || consumed != text.size()) return false;
  value = parsed;
  return true;
}

}  // namespace

FloatParse ParseFloatPrefix(std::string_view text, double& value, size_t& consumed) {
  return ParsePrefix(text, value, consumed);
}
FloatParse ParseFloatPrefix(std::string_view text, float& value, size_t& consumed) {
  return ParsePrefix(text, value, consumed);
}

bool ParseWholeFloat(std::string_view text, double& value) { return ParseWhole(text, value); }
bool ParseWholeFloat(std::string_view text, float& value) { return ParseWhole(text, value); }

std::string ShortestFloatText(double value) { return fmt::format("{}", value); }
std::string ShortestFloatText(float value) { return fmt::format("{}", value); }

std::string ScientificFloatText(double value, int digits) { return fmt::format("{:.{}e}", value, digits); }

}  // namespace base
