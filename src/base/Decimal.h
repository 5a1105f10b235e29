#pragma once
// Exact base-10 number for money: a 96-bit unsigned mantissa, a sign and a scale 0..28, so the
// value is mantissa / 10^scale with 28-29 significant digits.
//
// The scale is part of the value's text but not of its identity: 0.30 prints as "0.30" and
// 1 + 0.30 as "1.30", while 0.30 == 0.3 and both hash alike. Results that need more than 96 bits
// or a scale above 28 are rounded half to even by lowering the scale; when even scale 0 cannot
// hold the result, the operation throws std::overflow_error. Nothing ever wraps around.
// Negative zero does not exist: a zero result is always positive.

#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace base {

class UInt256;

class Decimal {
 public:
  using U128 = unsigned __int128;
  static constexpr int kMaxScale = 28;
  static constexpr U128 kMaxMantissa = (static_cast<U128>(1) << 96) - 1;  // 79228162514264337593543950335

  constexpr Decimal() = default;
  template <std::integral T>
    requires(!std::same_as<T, bool>)
  constexpr explicit Decimal(T value) {
    if constexpr (std::is_signed_v<T>) {
      negative_ = value < 0;
      // Through int64 so that the magnitude of the minimum is formed without overflow.
      const int64_t wide = value;
      mantissa_ = negative_ ? static_cast<U128>(0 - static_cast<uint64_t>(wide)) : static_cast<U128>(wide);
    } else {
      mantissa_ = value;
    }
  }

  static Decimal FromInt64(int64_t value) { return Decimal(value); }
  // unscaled / 10^scale, e.g. FromScaled(12345, 4) is 1.2345. scale must be 0..28.
  static Decimal FromScaled(int64_t unscaled, int scale);
  // Rounds to 15 significant digits, then drops trailing zeros: 0.1 gives 0.1 and 1.0 gives 1.
  // Magnitudes below the smallest step (1e-28) give 0. NaN throws std::invalid_argument,
  // infinities and magnitudes beyond the range throw std::overflow_error.
  static Decimal FromDouble(double value);

  static Decimal Zero() { return Decimal(); }
  static Decimal One() { return Decimal(1); }
  static Decimal MaxValue();
  static Decimal MinValue();

  // Optional sign, digits with an optional fraction (".5" and "5." are allowed) and an optional
  // exponent ("1.5e-3"). Digits beyond what fits are rounded half to even; a value beyond the
  // range, empty text and anything else is rejected. Parse throws std::invalid_argument for bad
  // text and std::overflow_error for a value out of range.
  static std::optional<Decimal> TryParse(std::string_view text);
  static Decimal Parse(std::string_view text);
  // TryParse that also rejects text with more significant digits than a Decimal holds, instead
  // of rounding them away (trailing zeros beyond the scale are no loss and are accepted).
  static std::optional<Decimal> TryParseExact(std::string_view text);

  // Every digit of the scale, no exponent: "0.30", "-1.5", "100".
  std::string ToString() const;
  // "F<n>" (fixed, n decimals, rounded half away from zero; "F" alone means F2), "G" or "" (the
  // same as ToString()). Any other format throws std::invalid_argument.
  std::string ToString(std::string_view format) const;
  // Fixed decimals, rounded half away from zero: Format(2) of 1.255 is "1.26". decimals 0..100.
  std::string Format(int decimals) const;

  // Truncates toward zero; throws std::overflow_error beyond the int64 range.
  int64_t ToInt64() const;
  // The double nearest to the exact value.
  double ToDouble() const;

  int Scale() const { return scale_; }
  bool IsZero() const { return mantissa_ == 0; }
  bool IsNegative() const { return negative_; }
  U128 Mantissa() const { return mantissa_; }

  // decimals 0..28, otherwise std::out_of_range. The result keeps min(Scale(), decimals).
  Decimal Round(int decimals) const;  // halves away from zero
  Decimal RoundHalfEven(int decimals) const;
  Decimal Truncate() const;  // toward zero, scale 0
  Decimal Abs() const;
  // The same value with trailing fraction zeros removed: 1.500 gives 1.5.
  Decimal Normalized() const;

  Decimal operator-() const;
  Decimal operator+(const Decimal& other) const;
  Decimal operator-(const Decimal& other) const;
  Decimal operator*(const Decimal& other) const;
  // As many digits as fit (scale at most 28), the last rounded half to even; an exact quotient
  // keeps only the digits it needs. Division by zero throws std::domain_error.
  Decimal operator/(const Decimal& other) const;
  Decimal& operator+=(const Decimal& other) { return *this = *this + other; }
  Decimal& operator-=(const Decimal& other) { return *this = *this - other; }
  Decimal& operator*=(const Decimal& other) { return *this = *this * other; }
  Decimal& operator/=(const Decimal& other) { return *this = *this / other; }

  // By value across scales.
  std::weak_ordering operator<=>(const Decimal& other) const;
  bool operator==(const Decimal& other) const { return (*this <=> other) == 0; }

  size_t Hash() const;

 private:
  enum class ParseStatus { kOk, kSyntax, kOverflow };
  // `inexact`, when given, is set when non-zero digits had to be rounded away.
  static ParseStatus ParseInto(std::string_view text, Decimal& out, bool* inexact = nullptr);
  // Builds a value from a checked mantissa and scale; only for values already in range.
  static Decimal FromParts(U128 mantissa, int scale, bool negative);
  // Rounds an exact result wide / 10^scale, plus "something non-zero lies below" (sticky), half
  // to even until it fits 96 bits and scale 28; throws std::overflow_error when it cannot.
  static Decimal Reduce(bool negative, UInt256 wide, int scale, bool sticky);
  static U128 Pow10(int exponent);  // 0..38
  // Compares magnitudes across scales.
  static std::strong_ordering CompareMagnitude(const Decimal& a, const Decimal& b);
  Decimal RoundTo(int decimals, bool halfEven) const;
  Decimal AddSigned(const Decimal& other, bool negateOther) const;

  U128 mantissa_ = 0;
  uint8_t scale_ = 0;
  bool negative_ = false;
};

// Writes ToString(), so test failures and logs show the digits.
std::ostream& operator<<(std::ostream& out, const Decimal& value);

}  // namespace base

template <>
struct std::hash<base::Decimal> {
  size_t operator()(const base::Decimal& value) const noexcept { return value.Hash(); }
};
