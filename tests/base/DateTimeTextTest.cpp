/*
 * Pins how DateTime turns into text and back. Format follows a pattern and ToString has one fixed
 * form; TryParse guesses among common layouts, while TryParseExact follows a given pattern. The
 * two directions fail differently: a bad pattern makes Format throw, but both parsers answer
 * nullopt. Most tests loop over a table and stream the input, so a failure names its case.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "base/DateTime.h"

using base::DateTime;

// Only the year (four digits), minutes and seconds are padded; month, day and hour are not, so
// year 1 prints as 0001/1/1 0:00:00.
TEST(DateTimeTextTest, DefaultTextForm) {
  EXPECT_EQ(DateTime(2021, 3, 5, 7, 4, 9).ToString(), "2021/3/5 7:04:09");
  EXPECT_EQ(DateTime(2021, 12, 25, 23, 59, 0).ToString(), "2021/12/25 23:59:00");
  EXPECT_EQ(DateTime::MinValue().ToString(), "0001/1/1 0:00:00");
}

TEST(DateTimeTextTest, FormatTokens) {
  // 123 ms plus 4567 ticks makes the fraction .1234567, a different digit in each of the seven
  // places, so a misplaced digit shows.
  const DateTime t = DateTime(2009, 6, 7, 15, 4, 5, 123).AddTicks(4567);
  struct Case {
    const char* pattern;
    const char* expected;
  };
  // The run length sets the width: for 2009, yy gives 09, y gives 9 and yyyyy gives 02009. Quoted
  // or backslashed letters are copied as text, and so are characters that are not tokens.
  const Case cases[] = {
      {"MM/dd/yyyy HH:mm:ss", "06/07/2009 15:04:05"},
      {"yyyy-MM-dd", "2009-06-07"},
      {"yy y yyyyy", "09 9 02009"},
      {"M/d H:m:s", "6/7 15:4:5"},
      {"hh:mm tt|h t", "03:04 PM|3 P"},
      {"s.f ss.fff ss.fffffff", "5.1 05.123 05.1234567"},
      {"'yyyy' \\d \"HH\"", "yyyy d HH"},
      {"年月日", "年月日"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(t.Format(c.pattern), c.expected) << c.pattern;
  // Hour 0 is written as 12 on the twelve-hour clock.
  EXPECT_EQ(DateTime(2021, 1, 1, 0, 30).Format("h:mm tt"), "12:30 AM");
}

TEST(DateTimeTextTest, BadPatternsThrow) {
  const DateTime t(2021, 3, 5);
  // Runs longer than the supported tokens are refused, such as eight f's where a tick has seven
  // digits. So are a quote left open and a final backslash with nothing to escape.
  for (const char* pattern : {"MMM", "dddd", "HHH", "ffffffff", "'open", "yyyy\\"}) {
    EXPECT_THROW((void)t.Format(pattern), std::invalid_argument) << pattern;
  }
}

TEST(DateTimeTextTest, ParseAcceptsTheCommonForms) {
  struct Case {
    const char* text;
    DateTime expected;
  };
  // The year may come first or last, blanks around the text are dropped, and a date alone means
  // midnight. 2000 is a leap year because 400 divides it.
  const Case cases[] = {
      {"2021/3/5 7:04:09", DateTime(2021, 3, 5, 7, 4, 9)},
      {"2021/03/05 07:04:09", DateTime(2021, 3, 5, 7, 4, 9)},
      {"03/05/2021 07:04:09", DateTime(2021, 3, 5, 7, 4, 9)},
      {"2021-03-05 07:04:09", DateTime(2021, 3, 5, 7, 4, 9)},
      {"2021-03-05T07:04:09.250", DateTime(2021, 3, 5, 7, 4, 9, 250)},
      {"  2000/2/29  ", DateTime(2000, 2, 29)},
      {"12/31/9999 23:59:59", DateTime(9999, 12, 31, 23, 59, 59)},
  };
  for (const Case& c : cases) {
    const auto parsed = DateTime::TryParse(c.text);
    // ASSERT leaves the test here, so an empty optional is never dereferenced below.
    ASSERT_TRUE(parsed.has_value()) << c.text;
    EXPECT_EQ(*parsed, c.expected) << c.text;
  }
}

TEST(DateTimeTextTest, ParseRejectsGarbageWithoutThrowing) {
  // Covers missing seconds, fields out of range, 1900 (not a leap year), a short year, year 0, a
  // year too long for an int, a newline as separator and a leading sign.
  for (const char* text : {"", "abc", "2021/3/5 7:04", "2021/13/5 7:04:09", "1900/2/29", "2021/3/5 24:00:00",
                           "2021/3/5 7:04:09 junk", "21/3/5 7:04:09", "0000/1/1", "2021-3-5 7:60:00",
                           "99999999999/1/1", "2021/3/5\n7:04:09", "+2021/3/5"}) {
    EXPECT_EQ(DateTime::TryParse(text), std::nullopt) << text;
  }
}

TEST(DateTimeTextTest, FormatAndParseRoundTrip) {
  const DateTime samples[] = {DateTime(1, 1, 1), DateTime(2021, 3, 5, 7, 4, 9), DateTime(2024, 2, 29, 23, 59, 59),
                              DateTime(9999, 12, 31, 23, 59, 59)};
  // These patterns stop at whole seconds, so the samples carry no fraction. The last one has no
  // separators, so only the token widths tell the fields apart.
  for (const char* pattern : {"MM/dd/yyyy HH:mm:ss", "yyyy/M/d H:mm:ss", "yyyy-MM-dd HH:mm:ss", "yyyyMMddHHmmss"}) {
    for (const DateTime& t : samples) {
      EXPECT_EQ(DateTime::TryParseExact(t.Format(pattern), pattern), t) << pattern;
    }
  }
  const DateTime precise = DateTime(2021, 3, 5, 7, 4, 9).AddTicks(1'234'567);
  EXPECT_EQ(DateTime::TryParseExact(precise.Format("yyyy-MM-dd HH:mm:ss.fffffff"), "yyyy-MM-dd HH:mm:ss.fffffff"),
            precise);
  // PM turns 03 into 15, and seconds absent from the pattern become 0.
  EXPECT_EQ(DateTime::TryParseExact("03:04 PM 2021/3/5", "hh:mm tt yyyy/M/d"), DateTime(2021, 3, 5, 15, 4, 0));
}

// MM wants two digits and yyyy four. A two-digit year up to 49 lands in the 2000s and from 50 in
// the 1900s. An unsupported token such as MMM gives nullopt here, where Format throws.
TEST(DateTimeTextTest, ExactParseIsStrictAboutWidths) {
  EXPECT_EQ(DateTime::TryParseExact("3/5/2021", "MM/dd/yyyy"), std::nullopt);
  EXPECT_EQ(DateTime::TryParseExact("03/05/21", "MM/dd/yyyy"), std::nullopt);
  EXPECT_EQ(DateTime::TryParseExact("03/05/2021", "MM/dd/yyyy"), DateTime(2021, 3, 5));
  EXPECT_EQ(DateTime::TryParseExact("03/05/49", "MM/dd/yy"), DateTime(2049, 3, 5));
  EXPECT_EQ(DateTime::TryParseExact("03/05/50", "MM/dd/yy"), DateTime(1950, 3, 5));
  EXPECT_EQ(DateTime::TryParseExact("2021", "MMM"), std::nullopt);
  EXPECT_EQ(DateTime::TryParseExact("13:00 PM", "hh:mm tt"), std::nullopt);
}
