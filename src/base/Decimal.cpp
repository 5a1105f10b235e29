/*
 * Does exact decimal arithmetic, comparison and rounding on a sign, an integer mantissa and a
 * power-of-ten scale. Sums, products and quotients are formed without loss, in 256 bits where
 * needed, and then pass through Reduce, which alone brings a too wide or too finely scaled result
 * back into range; same-scale sums that fit skip it. Rounding to fewer decimals and truncation
 * only shrink the mantissa and stay in 128 bits. Results are built by FromParts, which does not
 * check the range, so its callers must have done so.
 */
#include "base/Decimal.h"

#include <array>
#include <stdexcept>

#include "base/UInt256.h"

namespace base {
namespace {

using U128 = Decimal::U128;

// Holds 10^0 to 10^38, the largest power below 2^128. The last multiplication wraps, which is
// defined for unsigned values, and its result is never stored.
constexpr std::array<U128, 39> kPow10 = [] {
  std::array<U128, 39> table{};
  U128 value = 1;
  for (U128& entry : table) {
    entry = value;
    value *= 10;
  }
  return table;
}();

[[noreturn]] void ThrowOverflow(const char* operation) {
  throw std::overflow_error(std::string("Decimal: ") + operation +
                            " is outside the range -79228162514264337593543950335 .. 79228162514264337593543950335");
}

// The 128-bit test must come first, since the low half alone could look small while higher bits
// are set.
bool Fits96(const UInt256& value) { return value.FitsIn128() && value.Low128() <= Decimal::kMaxMantissa; }

// mantissa * 10^exponent without loss; the callers keep the exponent at most 28.
UInt256 ScaleUp(U128 mantissa, int exponent) {
  UInt256 wide(mantissa);
  while (exponent > 0) {
    // 10^19 is the largest power of ten that fits 64 bits, so an exponent of 28 is applied as 19
    // and then 9. A 96-bit mantissa times 10^28 stays below 2^190.
    const int step = exponent > 19 ? 19 : exponent;
    wide.MultiplySmall(static_cast<uint64_t>(kPow10[step]));
    exponent -= step;
  }
  return wide;
}

void CheckDecimals(int decimals) {
  if (decimals < 0 || decimals > Decimal::kMaxScale) throw std::out_of_range("Decimal: decimals must be 0..28");
}

}  // namespace

U128 Decimal::Pow10(int exponent) { return kPow10[static_cast<size_t>(exponent)]; }

Decimal Decimal::FromParts(U128 mantissa, int scale, bool negative) {
  Decimal result;
  result.mantissa_ = mantissa;
  result.scale_ = static_cast<uint8_t>(scale);
  // Clearing the sign of zero here is what lets operator<=> decide on signs alone; a negative zero
  // would compare less than zero.
  result.negative_ = negative && mantissa != 0;
  return result;
}

Decimal Decimal::FromScaled(int64_t unscaled, int scale) {
  CheckDecimals(scale);
  const Decimal whole(unscaled);
  return FromParts(whole.mantissa_, scale, whole.negative_);
}

Decimal Decimal::MaxValue() { return FromParts(kMaxMantissa, 0, false); }
Decimal Decimal::MinValue() { return FromParts(kMaxMantissa, 0, true); }

Decimal Decimal::Reduce(bool negative, UInt256 wide, int scale, bool sticky) {
  for (;;) {
    uint32_t dropped = 0;
    bool droppedAny = false;
    while (scale > kMaxScale || !Fits96(wide)) {
      if (scale == 0) ThrowOverflow("the result");
      // The previous digit is folded into sticky before the next division overwrites it. At scale
      // 30, 1251 drops 1 and then 5, leaving 12 with sticky set, so it rounds to 13; 1250 is a
      // true tie and stays at the even 12.
      if (droppedAny) sticky = sticky || dropped != 0;
      dropped = wide.DivideSmall(10);
      droppedAny = true;
      --scale;
    }
    const bool roundUp = droppedAny && (dropped > 5 || (dropped == 5 && (sticky || wide.IsOdd())));
    if (!roundUp) break;
    wide.Add(UInt256(1));
    // The increment has accounted for the discarded tail. If the value no longer fits, it is
    // exactly 2^96, which ends in 6, so the next pass drops that 6 and rounds up; at scale 0 it
    // throws instead.
    sticky = false;
    // Rounding up can carry past 96 bits (…335.5 becomes …336); another pass drops a digit.
    if (Fits96(wide)) break;
  }
  return FromParts(wide.Low128(), scale, negative);
}

std::strong_ordering Decimal::CompareMagnitude(const Decimal& a, const Decimal& b) {
  if (a.scale_ == b.scale_) return a.mantissa_ <=> b.mantissa_;
  const int common = a.scale_ > b.scale_ ? a.scale_ : b.scale_;
  // Only the operand with the smaller scale grows: 0.3 against 0.30 becomes 30 against 30.
  return ScaleUp(a.mantissa_, common - a.scale_) <=> ScaleUp(b.mantissa_, common - b.scale_);
}

std::weak_ordering Decimal::operator<=>(const Decimal& other) const {
  if (negative_ != other.negative_) return negative_ ? std::weak_ordering::less : std::weak_ordering::greater;
  const std::strong_ordering magnitude = CompareMagnitude(*this, other);
  // For two negatives the larger magnitude is the smaller value, so the order is reversed: -2
  // against -1 gives less.
  return negative_ ? (0 <=> magnitude) : magnitude;
}

size_t Decimal::Hash() const {
  // Equal values must hash alike, so trailing zeros go first. A zero of any scale ends at scale 0.
  const Decimal normal = Normalized();
  const uint64_t low = static_cast<uint64_t>(normal.mantissa_);
  const uint64_t high = static_cast<uint64_t>(normal.mantissa_ >> 64);
  uint64_t h = low * 0x9E3779B97F4A7C15ULL;
  h ^= (high + normal.scale_ * 131 + (normal.negative_ ? 7 : 0)) * 0xC2B2AE3D27D4EB4FULL;
  return static_cast<size_t>(h ^ (h >> 29));
}

Decimal Decimal::Normalized() const {
  U128 mantissa = mantissa_;
  int scale = scale_;
  while (scale > 0 && mantissa % 10 == 0) {
    mantissa /= 10;
    --scale;
  }
  return FromParts(mantissa, scale, negative_);
}

Decimal Decimal::operator-() const { return FromParts(mantissa_, scale_, !negative_); }
Decimal Decimal::Abs() const { return FromParts(mantissa_, scale_, false); }

Decimal Decimal::AddSigned(const Decimal& other, bool negateOther) const {
  // Subtracting zero must not turn it into a negative operand, hence the mantissa test.
  const bool otherNegative = other.negative_ != negateOther && other.mantissa_ != 0;
  const int scale = scale_ > other.scale_ ? scale_ : other.scale_;
  if (negative_ == otherNegative && scale_ == other.scale_) {
    const U128 sum = mantissa_ + other.mantissa_;  // below 2^97, no overflow
    // A sum above 96 bits falls through to the wide path, where Reduce can trade a decimal for
    // room.
    if (sum <= kMaxMantissa) return FromParts(sum, scale, negative_);
  }
  UInt256 a = ScaleUp(mantissa_, scale - scale_);
  UInt256 b = ScaleUp(other.mantissa_, scale - other.scale_);
  if (negative_ == otherNegative) {
    a.Add(b);
    return Reduce(negative_, a, scale, false);
  }
  // UInt256 is unsigned, so the smaller magnitude is taken from the larger, whose sign the result
  // keeps. Equal operands give zero at the common scale: 1.50 - 1.5 is 0.00.
  if (a >= b) {
    a.Subtract(b);
    return Reduce(negative_, a, scale, false);
  }
  b.Subtract(a);
  return Reduce(otherNegative, b, scale, false);
}

Decimal Decimal::operator+(const Decimal& other) const { return AddSigned(other, false); }
Decimal Decimal::operator-(const Decimal& other) const { return AddSigned(other, true); }

Decimal Decimal::operator*(const Decimal& other) const {
  const bool negative = negative_ != other.negative_;
  const int scale = scale_ + other.scale_;
  // The product has at most 192 bits and a scale of up to 56; Reduce rounds only if that is too
  // much, so 1.5 * 0.20 stays 0.300.
  return Reduce(negative, UInt256::Multiply(mantissa_, other.mantissa_), scale, false);
}

// Long division one decimal digit at a time: the remainder stays below the 96-bit divisor, so
// ten times it fits 128 bits. One digit beyond what fits is produced for the final rounding.
Decimal Decimal::operator/(const Decimal& other) const {
  if (other.mantissa_ == 0) throw std::domain_error("Decimal: division by zero");
  const bool negative = negative_ != other.negative_;
  const U128 divisor = other.mantissa_;
  U128 quotient = mantissa_ / divisor;
  U128 remainder = mantissa_ % divisor;
  int scale = scale_ - other.scale_;  // may be negative until enough digits are produced
  // Exact quotients stop at their own scale; inexact ones go on while digits fit.
  while (scale < 0 || (remainder != 0 && scale <= kMaxScale && quotient <= kMaxMantissa)) {
    remainder *= 10;
    quotient = quotient * 10 + remainder / divisor;
    remainder %= divisor;
    ++scale;
    // At scale 0 or below there is no decimal left to give up, so the value itself is too large.
    if (quotient > kMaxMantissa && scale <= 0) ThrowOverflow("the quotient");
  }
  Decimal result = Reduce(negative, UInt256(quotient), scale, remainder != 0);
  // Rounding can leave trailing zeros (0.99…95 becomes 1.00…0); an exact quotient has none to spare.
  const int natural = scale_ - other.scale_ > 0 ? scale_ - other.scale_ : 0;
  while (result.scale_ > natural && result.mantissa_ % 10 == 0) {
    result.mantissa_ /= 10;
    --result.scale_;
  }
  return result;
}

Decimal Decimal::RoundTo(int decimals, bool halfEven) const {
  CheckDecimals(decimals);
  // Asking for more decimals than there are returns the value unchanged, without padding zeros.
  if (decimals >= scale_) return *this;
  const U128 divisor = kPow10[static_cast<size_t>(scale_ - decimals)];
  U128 mantissa = mantissa_ / divisor;
  const U128 remainder = mantissa_ % divisor;
  // The divisor is a power of ten of at least 10, so half is exact. For 2.5 to 0 decimals, 25 / 10
  // leaves 2 and remainder 5: away from zero gives 3, half to even keeps 2.
  const U128 half = divisor / 2;
  if (remainder > half || (remainder == half && (!halfEven || (mantissa & 1) != 0))) ++mantissa;
  return FromParts(mantissa, decimals, negative_);  // below the original, so it fits
}

Decimal Decimal::Round(int decimals) const { return RoundTo(decimals, false); }
Decimal Decimal::RoundHalfEven(int decimals) const { return RoundTo(decimals, true); }
Decimal Decimal::Truncate() const { return FromParts(mantissa_ / kPow10[scale_], 0, negative_); }

int64_t Decimal::ToInt64() const {
  const U128 whole = mantissa_ / kPow10[scale_];
  // The negative side reaches one further, to 2^63. Negating in uint64 then forms INT64_MIN
  // without signed overflow.
  const U128 limit = static_cast<U128>(INT64_MAX) + (negative_ ? 1 : 0);
  if (whole > limit) throw std::overflow_error("Decimal: " + ToString() + " is outside the int64 range");
  return negative_ ? static_cast<int64_t>(0 - static_cast<uint64_t>(whole)) : static_cast<int64_t>(whole);
}

}  // namespace base
