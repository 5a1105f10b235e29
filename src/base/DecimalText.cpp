// Text forms of Decimal: parsing, printing and the conversions that go through text.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ostream>
#include <stdexcept>

#include "base/FloatText.h"
#include "base/Decimal.h"

namespace base {
namespace {

using U128 = Decimal::U128;

// Upper bound on the exponent magnitude kept while parsing; anything larger already means
// overflow (for non-zero digits) or zero, and the bound keeps the arithmetic in int range.
constexpr int kExponentCap = 100'000;

// The digits of the integer and fraction parts read as one sequence, without copying.
struct DigitRun {
  std::string_view integer;
  std::string_view fraction;
  size_t Size() const { return integer.size() + fraction.size(); }
  int At(size_t i) const { return (i < integer.size() ? integer[i] : fraction[i - integer.size()]) - '0'; }
};

size_t ScanDigits(std::string_view text, size_t pos) {
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
  return pos;
}

// Writes the decimal digits of value, right-aligned, ending at end; returns the first digit.
char* WriteDigits(U128 value, char* end) {
  char* p = end;
  while (value > UINT64_MAX) {
    // Peel off 19 digits at a time so the rest runs on cheap 64-bit division.
    constexpr uint64_t kChunk = 10'000'000'000'000'000'000ULL;
    uint64_t part = static_cast<uint64_t>(value % kChunk);
    value /= kChunk;
    for (int i = 0; i < 19; ++i) {
      *--p = static_cast<char>('0' + part % 10);
      part /= 10;
    }
  }
  uint64_t rest = static_cast<uint64_t>(value);
  do {
    *--p = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  return p;
}

// mantissa / 10^scale as text with exactly `scale` decimals.
std::string FixedText(bool negative, U128 mantissa, int scale) {
  char buffer[48];  // 39 digits of a 128-bit value, a sign and a point, never more
  char* const end = buffer + sizeof(buffer);
  char* first = WriteDigits(mantissa, end);
  if (scale > 0) {
    while (end - first <= scale) *--first = '0';  // at least one digit before the point
  }
  std::string text;
  text.reserve(static_cast<size_t>(end - first) + 2);
  if (negative) text += '-';
  const std::string_view digits(first, static_cast<size_t>(end - first));
  const size_t integerDigits = digits.size() - static_cast<size_t>(scale);
  text.append(digits.substr(0, integerDigits));
  if (scale > 0) {
    text += '.';
    text.append(digits.substr(integerDigits));
  }
  return text;
}

}  // namespace

// Reads the text into significant digits times a power of ten, then picks the largest scale
// (at most 28, and no more than the text asks for) whose rounded mantissa fits 96 bits.
Decimal::ParseStatus Decimal::ParseInto(std::string_view text, Decimal& out, bool* inexact) {
  if (inexact) *inexact = false;
  size_t pos = 0;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) negative = text[pos++] == '-';
  DigitRun run;
  size_t end = ScanDigits(text, pos);
  run.integer = text.substr(pos, end - pos);
  pos = end;
  if (pos < text.size() && text[pos] == '.') {
    end = ScanDigits(text, ++pos);
    run.fraction = text.substr(pos, end - pos);
    pos = end;
  }
  if (run.Size() == 0) return ParseStatus::kSyntax;
  int exponent = 0;
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    ++pos;
    bool exponentNegative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) exponentNegative = text[pos++] == '-';
    end = ScanDigits(text, pos);
    if (end == pos) return ParseStatus::kSyntax;
    for (; pos < end; ++pos) exponent = std::min(exponent * 10 + (text[pos] - '0'), kExponentCap);
    if (exponentNegative) exponent = -exponent;
  }
  if (pos != text.size()) return ParseStatus::kSyntax;

  size_t first = 0;
  while (first < run.Size() && run.At(first) == 0) ++first;
  const int significant = static_cast<int>(run.Size() - first);
  const int power = exponent - static_cast<int>(run.fraction.size());  // value = digits * 10^power
  const int wantedScale = std::clamp(-power, 0, kMaxScale);
  if (significant == 0) {
    out = FromParts(0, wantedScale, false);
    return ParseStatus::kOk;
  }
  const int integerDigits = significant + power;
  if (integerDigits > 29) return ParseStatus::kOverflow;
  for (int scale = std::min(wantedScale, 29 - integerDigits); scale >= 0; --scale) {
    const int kept = integerDigits + scale;  // digits of the mantissa at this scale, at most 29
    U128 mantissa = 0;
    if (inexact) *inexact = kept < 0;  // every digit lies below the scale
    for (int i = 0; i < std::min(kept, significant); ++i) mantissa = mantissa * 10 + run.At(first + i);
    if (kept > significant) mantissa *= Pow10(kept - significant);
    if (kept >= 0 && kept < significant) {
      const int next = run.At(first + kept);
      bool sticky = false;
      for (size_t i = first + kept + 1; i < run.Size() && !sticky; ++i) sticky = run.At(i) != 0;
      if (inexact && (next != 0 || sticky)) *inexact = true;
      if (next > 5 || (next == 5 && (sticky || (mantissa & 1) != 0))) ++mantissa;
    }
    if (mantissa <= kMaxMantissa) {
      out = FromParts(mantissa, scale, negative);
      return ParseStatus::kOk;
    }
  }
  return ParseStatus::kOverflow;
}

std::optional<Decimal> Decimal::TryParseExact(std::string_view text) {
  Decimal value;
  bool inexact = false;
  if (ParseInto(text, value, &inexact) != ParseStatus::kOk || inexact) return std::nullopt;
  return value;
}

std::optional<Decimal> Decimal::TryParse(std::string_view text) {
  Decimal value;
  if (ParseInto(text, value) != ParseStatus::kOk) return std::nullopt;
  return value;
}

Decimal Decimal::Parse(std::string_view text) {
  Decimal value;
  switch (ParseInto(text, value)) {
    case ParseStatus::kOk: return value;
    case ParseStatus::kOverflow:
      throw std::overflow_error("Decimal: \"" + std::string(text) + "\" is outside the decimal range");
    case ParseStatus::kSyntax: break;
  }
  throw std::invalid_argument("Decimal: \"" + std::string(text) + "\" is not a number");
}

std::string Decimal::ToString() const { return FixedText(negative_, mantissa_, scale_); }

std::string Decimal::Format(int decimals) const {
  if (decimals < 0 || decimals > 100) throw std::invalid_argument("Decimal: decimals must be 0..100");
  if (decimals >= scale_) {
    // Padding zeros: print at the own scale and extend.
    std::string text = ToString();
    if (decimals > scale_) {
      if (scale_ == 0) text += '.';
      text.append(static_cast<size_t>(decimals - scale_), '0');
    }
    return text;
  }
  // Half away from zero; dropping at least one digit leaves room for the carry.
  const U128 divisor = Pow10(scale_ - decimals);
  U128 mantissa = mantissa_ / divisor;
  if (mantissa_ % divisor >= divisor / 2) ++mantissa;
  // A value that rounds to zero prints without a sign.
  return FixedText(negative_ && mantissa != 0, mantissa, decimals);
}

std::string Decimal::ToString(std::string_view format) const {
  if (format.empty() || format == "G" || format == "g") return ToString();
  if (format[0] == 'F' || format[0] == 'f') {
    if (format.size() == 1) return Format(2);
    int decimals = 0;
    const auto [end, error] = std::from_chars(format.data() + 1, format.data() + format.size(), decimals);
    if (error == std::errc() && end == format.data() + format.size() && decimals <= 100) return Format(decimals);
  }
  throw std::invalid_argument("Decimal: unsupported format \"" + std::string(format) + "\"");
}

// Through the shortest-correct scientific text with 15 significant digits, which is the rounding
// the conversion promises, then the ordinary parser.
Decimal Decimal::FromDouble(double value) {
  if (std::isnan(value)) throw std::invalid_argument("Decimal: cannot convert NaN");
  if (std::isinf(value)) throw std::overflow_error("Decimal: cannot convert an infinity");
  const std::string text = ScientificFloatText(value, 14);
  Decimal parsed;
  if (ParseInto(text, parsed) != ParseStatus::kOk) {
    throw std::overflow_error("Decimal: the double is outside the decimal range");
  }
  return parsed.Normalized();
}

double Decimal::ToDouble() const {
  const std::string text = ToString();
  double value = 0;
  ParseWholeFloat(text, value);
  return value;
}

std::ostream& operator<<(std::ostream& out, const Decimal& value) { return out << value.ToString(); }

}  // namespace base
