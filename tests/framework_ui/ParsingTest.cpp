/*
 * Feeds good and bad text to the number and colour parsers and checks both the result and the log.
 * A fallback such as 0 or white can also be a valid result, so the log is what tells an error from
 * a real value.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/EngineFixture.h"
#include "framework/ColorUtil.h"
#include "framework/LogUtils.h"
#include "framework/StringAddUnit.h"

namespace {

class ParsingTest : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Without this the checks for an empty log would pass even if the parsers complained.
    LogUtils::SetEnabled(true);
  }
  void TearDown() override {
    // The switch is static, so it would stay on for later tests.
    LogUtils::SetEnabled(false);
    EngineTest::TearDown();
  }
};

TEST_F(ParsingTest, ToIntReadsSignedDecimalsInTheThirtyTwoBitRange) {
  struct Case {
    std::string text;
    int32_t value;
  };
  for (const auto& c : {Case{"3", 3}, Case{"+7", 7}, Case{"-42", -42}, Case{"007", 7}, Case{"-0", 0},
                        Case{"2147483647", std::numeric_limits<int32_t>::max()},
                        Case{"-2147483648", std::numeric_limits<int32_t>::min()}}) {
    EXPECT_EQ(StringAddUnit::ToInt(c.text), c.value) << c.text;
  }
  EXPECT_TRUE(logLines.empty());
}

TEST_F(ParsingTest, ToIntAnswersZeroForTextWithoutDigitsWithoutComplaint) {
  // A lone sign or no text at all counts as zero without being an error, unlike the texts of the
  // next test.
  for (std::string text : {"", "+", "-"}) EXPECT_EQ(StringAddUnit::ToInt(text), 0) << text;
  EXPECT_TRUE(logLines.empty());
}

TEST_F(ParsingTest, ToIntLogsAndAnswersZeroForOtherTextAndOverflow) {
  // 2147483648 and -2147483649 lie one past either end of the range, and the twenty-digit number
  // would not even fit in 64 bits.
  for (std::string text : {"Shop3", "12a", " 1", "1.5", "--1", "+-1", "2147483648", "-2147483649",
                           "99999999999999999999"}) {
    // Cleared per text, so the count of 1 below belongs to this text alone.
    logLines.clear();
    EXPECT_EQ(StringAddUnit::ToInt(text), 0) << text;
    ASSERT_EQ(logLines.size(), 1u) << text;
    // Searching backwards from position 0 can match only at the start, so this checks the line's
    // "E " prefix.
    EXPECT_EQ(logLines[0].rfind("E ", 0), 0u);
    EXPECT_NE(logLines[0].find("ToInt " + text), std::string::npos) << logLines[0];
  }
}

TEST_F(ParsingTest, HtmlColoursParseFromHexAndNames) {
  struct Case {
    std::string text;
    base::Color color;
  };
  using base::Color;
  // Six digits give an opaque colour, and eight carry alpha in the last pair, where 80 is 128.
  // Names may be in lower or mixed case.
  for (const auto& c : {Case{"#256300", Color::FromBytes(0x25, 0x63, 0x00)},
                        Case{"#3e4f5b", Color::FromBytes(0x3E, 0x4F, 0x5B)},
                        Case{"#FF000080", Color::FromBytes(255, 0, 0, 128)}, Case{"red", Color::FromBytes(255, 0, 0)},
                        Case{"Magenta", Color::FromBytes(255, 0, 255)},
                        Case{"DarkSlateGray", Color::FromBytes(0x2F, 0x4F, 0x4F)}}) {
    EXPECT_EQ(ColorUtil::GetColorByHax(c.text), c.color) << c.text;
  }
  EXPECT_TRUE(logLines.empty());
}

TEST_F(ParsingTest, BadColourTextLogsAndGivesOpaqueWhite) {
  // Covers wrong digit counts (0, 5, 7 and 10), digits that are not hexadecimal, an unknown name,
  // and "256300", which would be valid with its "#".
  for (std::string text : {"", "#", "#12345", "#1234567", "#GG0000", "256300", "notacolour", "#FF0000FF00"}) {
    logLines.clear();
    EXPECT_EQ(ColorUtil::GetColorByHax(text), base::Color::White()) << text;
    ASSERT_EQ(logLines.size(), 1u) << text;
    EXPECT_NE(logLines[0].find("颜色hax错误：" + text), std::string::npos) << logLines[0];
  }
}

TEST_F(ParsingTest, ColourTextsRoundTripInUpperCaseWithAlphaLast) {
  const auto color = ColorUtil::GetColorByHax("#3e4f5b80");
  // The output has no "#", so one must be put in front before the text can be parsed again.
  EXPECT_EQ(ColorUtil::GetRGBByColor(color), "3E4F5B");
  EXPECT_EQ(ColorUtil::GetRGBAByColor(color), "3E4F5B80");
  EXPECT_EQ(ColorUtil::GetRGBAByColor(base::Color::White()), "FFFFFFFF");
}

}  // namespace
