/*
 * Checks Decimal's arithmetic, ordering, hashing, rounding and conversion to integers. Operands
 * mostly come from text through D, and results are compared as printed text, because == ignores
 * trailing zeros and would miss a wrong scale. Results too long for 96 bits give up fraction
 * digits first; an error is thrown only when the whole part cannot fit.
 */
#include "base/Decimal.h"

#include <stdexcept>
#include <unordered_set>

#include <gtest/gtest.h>

using base::Decimal;

namespace {
// Keeps the scale as written, so D("0.30") and D("0.3") are equal but print differently.
Decimal D(const char* text) { return Decimal::Parse(text); }
// This is 2^96 - 1, the largest 96-bit integer.
const char* kMax = "79228162514264337593543950335";
}  // namespace

TEST(DecimalTest, IntegerConstruction) {
  // The magnitude 2^63 does not fit in int64_t, so the constructor cannot simply negate the
  // argument in that type.
  EXPECT_EQ(Decimal(INT64_MIN).ToString(), "-9223372036854775808");
  EXPECT_EQ(Decimal(UINT64_MAX).ToString(), "18446744073709551615");
  EXPECT_EQ(Decimal(-5).ToString(), "-5");
  EXPECT_EQ(Decimal::FromInt64(0).ToString(), "0");
  // The second argument is the number of fraction digits: 12345 with 4 is 1.2345. The highest
  // scale is 28, so 29 throws.
  EXPECT_EQ(Decimal::FromScaled(12345, 4).ToString(), "1.2345");
  EXPECT_EQ(Decimal::FromScaled(-5, 2).ToString(), "-0.05");
  EXPECT_THROW(Decimal::FromScaled(1, 29), std::out_of_range);
  EXPECT_EQ(Decimal::MaxValue().ToString(), kMax);
  EXPECT_EQ(Decimal::MinValue().ToString(), std::string("-") + kMax);
}

TEST(DecimalTest, AdditionKeepsTheLargerScale) {
  struct Case {
    const char* a;
    char op;
    const char* b;
    const char* result;
  };
  // Sums take the larger scale and products add the scales: 2.50 * 1.5 has 2 + 1 places, giving
  // 3.750. Zero keeps its scale but has no sign, so -0.5 * 0 prints 0.0. A product of 1e-32 lies
  // below the last of the 28 places and becomes zero.
  const Case cases[] = {
      {"1", '+', "0.30", "1.30"},
      {"0.10", '+', "0.20", "0.30"},
      {"1.5", '-', "1.5", "0.0"},
      {"0.30", '-', "1", "-0.70"},
      {"-0.30", '+', "-1.2", "-1.50"},
      {"-2", '-', "-0.5", "-1.5"},
      {"2.50", '*', "1.5", "3.750"},
      {"-0.5", '*', "0", "0.0"},
      {"-0.5", '*', "-4", "2.0"},
      {"1.0", '*', "1.0", "1.00"},
      // Exact results that need more than 96 bits lose scale, rounding half to even.
      {"79228162514264337593543950334", '+', "0.5", "79228162514264337593543950334"},
      {"79228162514264337593543950334", '+', "0.51", "79228162514264337593543950335"},
      {"7922816251426433759354395033.4", '+', "0.05", "7922816251426433759354395033.4"},
      // …033.55 rounds to …033.6, one past 96 bits at scale 1, so it ends at scale 0.
      {"7922816251426433759354395033.4", '+', "0.15", "7922816251426433759354395034"},
      {"0.0000000000000001", '*', "0.0000000000000001", "0.0000000000000000000000000000"},
      {"1.0000000000000000000000000001", '*', "1.0000000000000000000000000001", "1.0000000000000000000000000002"},
      {"79228162514264337593543950335", '*', "1.0", "79228162514264337593543950335"},
      {"0.0000000000000000000000000001", '+', "79228162514264337593543950335", "79228162514264337593543950335"},
      {"0.0000000000000000000000000005", '-', "1", "-0.9999999999999999999999999995"},
  };
  for (const Case& c : cases) {
    const Decimal a = D(c.a), b = D(c.b);
    // Any character other than + and - means multiplication, so a new operator in the table needs
    // its own branch here.
    const Decimal result = c.op == '+' ? a + b : c.op == '-' ? a - b : a * b;
    EXPECT_EQ(result.ToString(), c.result) << c.a << " " << c.op << " " << c.b;
  }
}

TEST(DecimalTest, OverflowIsAnErrorNotAWrap) {
  const Decimal max = Decimal::MaxValue();
  EXPECT_THROW(max + Decimal(1), std::overflow_error);
  EXPECT_THROW(max + D("0.5"), std::overflow_error);  // …335.5 rounds to even, past the end
  EXPECT_THROW(max * Decimal(2), std::overflow_error);
  EXPECT_THROW(Decimal::MinValue() - Decimal(1), std::overflow_error);
  EXPECT_THROW(-max * Decimal(2), std::overflow_error);
  EXPECT_THROW(max / D("0.5"), std::overflow_error);
  // The limit itself is a valid result; only going past it throws.
  EXPECT_NO_THROW(max - Decimal(1) + Decimal(1));
  // EXPECT_THROW checks the type alone, so a plain try block is used to look into the message,
  // which must contain the largest value's digits.
  try {
    (void)(max + Decimal(1));
  } catch (const std::overflow_error& error) {
    EXPECT_NE(std::string(error.what()).find("79228162514264337593543950335"), std::string::npos);
  }
}

TEST(DecimalTest, DivisionGivesAsManyDigitsAsFit) {
  struct Case {
    const char* a;
    const char* b;
    const char* result;
  };
  // An exact quotient stops at the digits it needs, though 1.00 / 1 keeps the dividend's two
  // places. An endless one is cut where the next digit would not fit: 100 / 3 has 27 places, since
  // 28 would need the integer 3.3e29, above the limit of about 7.9e28. The last digit is rounded,
  // as 2 / 3 shows.
  const Case cases[] = {
      {"1", "3", "0.3333333333333333333333333333"},
      {"2", "3", "0.6666666666666666666666666667"},
      {"100", "3", "33.333333333333333333333333333"},
      {"1", "4", "0.25"},
      {"10", "4", "2.5"},
      {"1.00", "1", "1.00"},
      {"1", "0.5", "2"},
      {"-7", "2", "-3.5"},
      {"7", "-0.02", "-350"},
      {"0", "-3", "0"},
      {"79228162514264337593543950335", "10", "7922816251426433759354395033.5"},
      {"0.0000000000000000000000000001", "3", "0.0000000000000000000000000000"},
      {"79228162514264337593543950335", "79228162514264337593543950335", "1"},
  };
  for (const Case& c : cases) EXPECT_EQ((D(c.a) / D(c.b)).ToString(), c.result) << c.a << " / " << c.b;
  EXPECT_THROW(Decimal(1) / Decimal(0), std::domain_error);
  // A zero written with fraction digits is still a zero divisor.
  EXPECT_THROW(Decimal(1) / D("0.00"), std::domain_error);
}

TEST(DecimalTest, ComparisonAndHashAreByValue) {
  EXPECT_EQ(D("0.30"), D("0.3"));
  EXPECT_EQ(D("1.000"), Decimal(1));
  EXPECT_EQ(D("-0.00"), Decimal(0));
  EXPECT_LT(D("0.30"), D("0.31"));
  EXPECT_LT(D("-1"), D("-0.5"));
  EXPECT_LT(D("-0.5"), D("0"));
  EXPECT_GT(D("2"), D("1.9999999999999999999999999999"));
  // Bringing these two to one scale takes far more than 96 bits, so the comparison must not
  // overflow or round.
  EXPECT_GT(Decimal::MaxValue(), D("0.0000000000000000000000000001"));
  EXPECT_LT(Decimal::MinValue(), D("-0.0000000000000000000000000001"));
  // Equal values must hash alike or unordered containers would hold them twice, so neither
  // trailing zeros nor the sign of a zero may reach the hash.
  EXPECT_EQ(std::hash<Decimal>{}(D("0.30")), std::hash<Decimal>{}(D("0.3")));
  EXPECT_EQ(std::hash<Decimal>{}(D("-0.0")), std::hash<Decimal>{}(Decimal(0)));
  const std::unordered_set<Decimal> set = {D("1.50"), D("1.5"), D("1.500"), D("-1.5")};
  // The three spellings of 1.5 collapse into one entry, and -1.5 is the second.
  EXPECT_EQ(set.size(), 2u);
}

TEST(DecimalTest, RoundingModes) {
  struct Case {
    const char* value;
    int decimals;
    const char* awayFromZero;
    const char* halfEven;
  };
  // The modes differ only on ties: 1.245 goes to 1.25 away from zero but to the even 1.24, while
  // 1.255 gives 1.26 both ways. Rounding never pads, so 1.2 at two places stays 1.2, and a carry
  // may lengthen the number, as 9.9999 becomes 10.000.
  const Case cases[] = {
      {"1.255", 2, "1.26", "1.26"},
      {"1.245", 2, "1.25", "1.24"},
      {"-2.5", 0, "-3", "-2"},
      {"3.5", 0, "4", "4"},
      {"1.2", 2, "1.2", "1.2"},
      {"-0.4", 0, "0", "0"},
      {"9.9999", 3, "10.000", "10.000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(D(c.value).Round(c.decimals).ToString(), c.awayFromZero) << c.value;
    EXPECT_EQ(D(c.value).RoundHalfEven(c.decimals).ToString(), c.halfEven) << c.value;
  }
  EXPECT_THROW((void)D("1.5").Round(29), std::out_of_range);
  EXPECT_THROW((void)D("1.5").Round(-1), std::out_of_range);
}

TEST(DecimalTest, IntegerConversionTruncatesTowardZero) {
  struct Case {
    const char* value;
    int64_t expected;
  };
  // The fraction is dropped before the range is judged, so 9223372036854775807.9 still fits in
  // int64_t while the next whole number throws.
  const Case cases[] = {
      {"1.9", 1},
      {"-1.9", -1},
      {"-0.5", 0},
      {"9223372036854775807.9", INT64_MAX},
      {"-9223372036854775808.9", INT64_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(D(c.value).ToInt64(), c.expected) << c.value;
  EXPECT_THROW((void)D("9223372036854775808").ToInt64(), std::overflow_error);
  EXPECT_THROW((void)D("-9223372036854775809").ToInt64(), std::overflow_error);
  EXPECT_EQ(D("-1.9").Truncate().ToString(), "-1");
  EXPECT_EQ(D("1.500").Normalized().ToString(), "1.5");
  EXPECT_EQ(D("-2.5").Abs().ToString(), "2.5");
}
