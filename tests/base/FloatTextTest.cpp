/*
 * Pins the conversion between floating-point numbers and text. ShortestFloatText writes the fewest
 * digits that ParseWholeFloat reads back to the same value. ParseFloatPrefix accepts a number at
 * the start of longer text and reports a status and a length.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/FloatText.h"

namespace base {
namespace {

TEST(FloatTextTest, ShortestTextIsPinnedAndReadsBackExactly) {
  // The stored form of a number: whatever build wrote it, these are its bytes.
  struct Case {
    double value;
    const char* text;
  };
  // The exponent form starts at 1e-05 and 1e+16 and has at least two exponent digits. The last two
  // cases are the smallest and largest positive doubles.
  for (auto c : {Case{0, "0"}, Case{-0.0, "-0"}, Case{0.1, "0.1"}, Case{599.5, "599.5"}, Case{600, "600"},
                 Case{1e-5, "1e-05"}, Case{1e-4, "0.0001"}, Case{1e15, "1000000000000000"}, Case{1e16, "1e+16"},
                 Case{3.14159, "3.14159"}, Case{5e-324, "5e-324"}, Case{1.7976931348623157e308, "1.7976931348623157e+308"}}) {
    EXPECT_EQ(ShortestFloatText(c.value), c.text);
    double back = -1;
    ASSERT_TRUE(ParseWholeFloat(c.text, back)) << c.text;
    EXPECT_EQ(back, c.value) << c.text;
    // 0 and -0 compare equal, so the sign needs its own check.
    EXPECT_EQ(std::signbit(back), std::signbit(c.value)) << c.text;
  }
  for (float f : {0.1f, 600.0f, 1e-5f, 123456.7f, 1e10f, 3.4e38f}) {
    float back = 0;
    ASSERT_TRUE(ParseWholeFloat(ShortestFloatText(f), back)) << ShortestFloatText(f);
    EXPECT_EQ(back, f);
  }
  EXPECT_EQ(ShortestFloatText(0.1f), "0.1");  // the float's own shortest form, not the double's
  // The second argument counts digits after the point, so 14 gives 15 significant digits.
  EXPECT_EQ(ScientificFloatText(123.45, 14), "1.23450000000000e+02");
  EXPECT_EQ(ScientificFloatText(-0.000123456789012345678, 14), "-1.23456789012346e-04");
}

TEST(FloatTextTest, ParsingTellsInvalidAndOutOfRangeApart) {
  struct Case {
    const char* text;
    FloatParse status;
    size_t consumed;
  };
  // An out-of-range number still reports its full length, so a caller can step past it. 0e-400 is
  // exactly zero and therefore in range, unlike 1e-400. Leading blanks and plus signs are refused.
  for (auto c : {Case{"12.5px", FloatParse::kOk, 4}, Case{"-3e2", FloatParse::kOk, 4}, Case{"inf", FloatParse::kOk, 3},
                 Case{"1e400", FloatParse::kOutOfRange, 5}, Case{"-1e400", FloatParse::kOutOfRange, 6},
                 Case{"1e-400", FloatParse::kOutOfRange, 6}, Case{"0e-400", FloatParse::kOk, 6},
                 Case{"0.000", FloatParse::kOk, 5}, Case{"px", FloatParse::kInvalid, 0}, Case{"", FloatParse::kInvalid, 0},
                 Case{"+1", FloatParse::kInvalid, 0}, Case{" 1", FloatParse::kInvalid, 0}}) {
    // Neither start value is an expected result, so a missing write to consumed or a stray write
    // to value shows up.
    double value = 42;
    size_t consumed = 99;
    EXPECT_EQ(ParseFloatPrefix(c.text, value, consumed), c.status) << c.text;
    EXPECT_EQ(consumed, c.consumed) << c.text;
    if (c.status != FloatParse::kOk) {
      EXPECT_EQ(value, 42) << c.text << ": a refused number leaves the value";
    }
  }
  float f = 0;
  size_t consumed = 0;
  EXPECT_EQ(ParseFloatPrefix("1e39", f, consumed), FloatParse::kOutOfRange);  // fine for a double, not a float
  double d = 0;
  EXPECT_FALSE(ParseWholeFloat("1.5 ", d));
  EXPECT_FALSE(ParseWholeFloat("1e400", d));
  EXPECT_TRUE(ParseWholeFloat("1.5", d));
  EXPECT_EQ(d, 1.5);
}

}  // namespace
}  // namespace base
