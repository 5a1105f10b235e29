/*
 * Pins how Decimal is read from text and doubles and written back. TryParse answers nullopt for
 * every refusal tested here, while Parse separates malformed text (invalid_argument) from a number
 * too large (overflow_error). Two rounding rules meet here: surplus digits in parsed text round
 * half to even, but output at a fixed number of places rounds half away from zero.
 */
#include <limits>
#include <stdexcept>

#include <gtest/gtest.h>

#include "base/Decimal.h"

using base::Decimal;

namespace {
// Parse throws on bad text, so a mistyped case cannot slip through as zero.
Decimal D(const char* text) { return Decimal::Parse(text); }
}  // namespace

TEST(DecimalTextTest, ParseKeepsTheScaleAndPrintsItBack) {
  struct Case {
    const char* text;
    const char* printed;
    int scale;
  };
  // The scale is the count of fraction digits minus the exponent, held within 0 to 28: 12345e-2
  // gets 0 + 2 = 2, and 1.50e2 gets 2 - 2 = 0. A zero accepts any exponent, even one too big for
  // 32 bits. Digits may be missing on one side of the point, but not both.
  const Case cases[] = {
      {"0", "0", 0},
      {"0.30", "0.30", 2},
      {"-0.30", "-0.30", 2},
      {"+1.5", "1.5", 1},
      {"-0", "0", 0},
      {"-0.00", "0.00", 2},
      {".5", "0.5", 1},
      {"5.", "5", 0},
      {"007.50", "7.50", 2},
      {"1e-3", "0.001", 3},
      {"1.50e2", "150", 0},
      {"1.5E+1", "15", 0},
      {"12345e-2", "123.45", 2},
      {"0e-50", "0.0000000000000000000000000000", 28},
      {"0e100000000000", "0", 0},
      {"1e28", "10000000000000000000000000000", 0},
      {"79228162514264337593543950335", "79228162514264337593543950335", 0},
      {"-79228162514264337593543950335", "-79228162514264337593543950335", 0},
      {"7.9228162514264337593543950335", "7.9228162514264337593543950335", 28},
      {"0.0000000000000000000000000001", "0.0000000000000000000000000001", 28},
  };
  for (const Case& c : cases) {
    const auto parsed = Decimal::TryParse(c.text);
    ASSERT_TRUE(parsed.has_value()) << c.text;
    EXPECT_EQ(parsed->ToString(), c.printed) << c.text;
    EXPECT_EQ(parsed->Scale(), c.scale) << c.text;
  }
}

// Digits beyond scale 28 or beyond 96 bits are rounded half to even.
TEST(DecimalTextTest, ParseRoundsExcessDigitsHalfToEven) {
  struct Case {
    const char* text;
    const char* printed;
  };
  // At 29 places, a final 5 is a tie: ...05 falls to the even 0 and ...15 rises to 2, but any
  // nonzero digit after the 5 rounds up. A value with 28 places can still be too long: 9.99...9 as
  // an integer is 1e29 - 1, so it drops a place and carries to 10 with 27 places.
  const Case cases[] = {
      {"0.00000000000000000000000000001", "0.0000000000000000000000000000"},
      {"0.00000000000000000000000000005", "0.0000000000000000000000000000"},
      {"0.00000000000000000000000000015", "0.0000000000000000000000000002"},
      {"0.000000000000000000000000000050001", "0.0000000000000000000000000001"},
      {"1.00000000000000000000000000005", "1.0000000000000000000000000000"},
      {"1.00000000000000000000000000015", "1.0000000000000000000000000002"},
      {"9.9999999999999999999999999999", "10.000000000000000000000000000"},
      {"7.9228162514264337593543950336", "7.922816251426433759354395034"},
      {"79228162514264337593543950334.5", "79228162514264337593543950334"},
      {"1e-100000000000", "0.0000000000000000000000000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(D(c.text).ToString(), c.printed) << c.text;
}

TEST(DecimalTextTest, ParseRejectsBadTextAndOverflow) {
  // Unlike DateTime::TryParse, surrounding blanks are refused. So are grouping commas, hex, the
  // names of special values and digits outside ASCII.
  for (const char* text : {"", "-", "+", ".", "abc", "1.2.3", "1e", "1e+", "e5", " 1", "1 ", "1,5", "0x10", "--1",
                           "1.5f", "NaN", "inf", "1e5.5", "١"}) {
    EXPECT_EQ(Decimal::TryParse(text), std::nullopt) << text;
    EXPECT_THROW(Decimal::Parse(text), std::invalid_argument) << text;
  }
  // With no fraction left to give up, the number must fit as it is. The case ending in 335.5 is a
  // tie that rounds to the even ...336, one past the limit, though ...334.5 is accepted.
  for (const char* text : {"79228162514264337593543950336", "-79228162514264337593543950336",
                           "100000000000000000000000000000", "1e29", "79228162514264337593543950335.5",
                           "1e100000000000"}) {
    EXPECT_EQ(Decimal::TryParse(text), std::nullopt) << text;
    EXPECT_THROW(Decimal::Parse(text), std::overflow_error) << text;
  }
}

TEST(DecimalTextTest, FixedFormatRoundsHalfAwayFromZero) {
  struct Case {
    const char* value;
    int decimals;
    const char* printed;
  };
  // Format pads as well as rounds, so 1.2 becomes 1.20. The largest value with two places prints
  // 31 digits, more than 96 bits can hold, so padding cannot rely on rescaling the number. A
  // result of zero loses its minus sign, as -0.004 shows.
  const Case cases[] = {
      {"1.2", 2, "1.20"},
      {"1.255", 2, "1.26"},
      {"-1.255", 2, "-1.26"},
      {"1.245", 2, "1.25"},
      {"2500.5", 0, "2501"},
      {"-0.5", 0, "-1"},
      {"9.995", 2, "10.00"},
      {"0.005", 2, "0.01"},
      {"-0.004", 2, "0.00"},
      {"1234", 2, "1234.00"},
      {"0.30", 1, "0.3"},
      {"79228162514264337593543950335", 2, "79228162514264337593543950335.00"},
      {"7.9228162514264337593543950335", 0, "8"},
      {"7922816251426433759354395033.5", 0, "7922816251426433759354395034"},
  };
  for (const Case& c : cases) EXPECT_EQ(D(c.value).Format(c.decimals), c.printed) << c.value << " F" << c.decimals;
}

// F without a number means two places, and its case does not matter. G and the empty format print
// the value with its own scale. The whole format must match, so a trailing blank is refused.
TEST(DecimalTextTest, FormatStrings) {
  const Decimal value = D("1.255");
  EXPECT_EQ(value.ToString("F2"), "1.26");
  EXPECT_EQ(value.ToString("F"), "1.26");
  EXPECT_EQ(value.ToString("f4"), "1.2550");
  EXPECT_EQ(value.ToString("F0"), "1");
  EXPECT_EQ(value.ToString("G"), "1.255");
  EXPECT_EQ(value.ToString(""), "1.255");
  for (const char* format : {"X", "F-1", "Fx", "F2 ", "F101", "N2"}) {
    EXPECT_THROW((void)value.ToString(format), std::invalid_argument) << format;
  }
}

TEST(DecimalTextTest, FromDoubleKeepsFifteenSignificantDigits) {
  struct Case {
    double value;
    const char* printed;
  };
  // Fifteen digits hide binary noise: 0.1 + 0.2 is 0.30000000000000004 in full but becomes 0.3.
  // Trailing zeros are not kept, and a double too small for scale 28 becomes a plain 0, unlike
  // parsed text, which keeps 28 places.
  const Case cases[] = {
      {0.1, "0.1"},
      {0.3, "0.3"},
      {0.1 + 0.2, "0.3"},
      {1.0 / 3.0, "0.333333333333333"},
      {2.0 / 3.0, "0.666666666666667"},
      {123456789.123456789, "123456789.123457"},
      {1e20, "100000000000000000000"},
      {1.0, "1"},
      {100.0, "100"},
      {-1.5, "-1.5"},
      {-0.0, "0"},
      {1e-28, "0.0000000000000000000000000001"},
      {2.5e-29, "0"},
      {1e-30, "0"},
      {7.9e28, "79000000000000000000000000000"},
  };
  for (const Case& c : cases) {
    const Decimal converted = Decimal::FromDouble(c.value);
    EXPECT_EQ(converted.ToString(), c.printed) << c.value;
  }
  EXPECT_THROW(Decimal::FromDouble(1e29), std::overflow_error);
  EXPECT_THROW(Decimal::FromDouble(-1e29), std::overflow_error);
  // Infinity counts as too large, while NaN is not a number at all, hence the different exception
  // types.
  EXPECT_THROW(Decimal::FromDouble(std::numeric_limits<double>::infinity()), std::overflow_error);
  EXPECT_THROW(Decimal::FromDouble(std::numeric_limits<double>::quiet_NaN()), std::invalid_argument);
}

// The comparisons are exact on purpose. Converting the digits to double and then dividing by a
// power of ten rounds twice and can miss the nearest double by one step.
TEST(DecimalTextTest, ToDoubleIsTheNearestDouble) {
  EXPECT_EQ(D("0.30").ToDouble(), 0.3);
  EXPECT_EQ(D("-1.5").ToDouble(), -1.5);
  EXPECT_EQ(D("123456789.123456789").ToDouble(), 123456789.123456789);
  EXPECT_EQ(Decimal::MaxValue().ToDouble(), 79228162514264337593543950335.0);
  EXPECT_EQ(D("0.0000000000000000000000000001").ToDouble(), 1e-28);
}
