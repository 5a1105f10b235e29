// Runs with TZ=Asia/Shanghai (UTC+8, no daylight saving): the local epoch is 1970-01-01 08:00.
#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.h"
#include "net/clock/TimeUtils.h"

using base::DateTime;

// Puts TimeUtils on a virtual clock that stands at a Sunday afternoon, the last day of a week that
// starts on Monday.
class TimeUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = std::make_unique<engine::Engine>(engine::Clock::Virtual(DateTime(2026, 12, 27, 15, 30, 0)));  // a Sunday
    engine->MakeCurrent();
  }
  // Moves the current time that the TimeUtils calls see; call it before reading a value that
  // depends on now.
  void SetNow(DateTime t) { engine->clock().SetLocalNow(t); }
  std::unique_ptr<engine::Engine> engine;
};

TEST_F(TimeUtilsTest, UnixConversionsCountFromTheLocalEpoch) {
  EXPECT_EQ(TimeUtils::LocalEpoch(), DateTime(1970, 1, 1, 8, 0, 0));
  EXPECT_EQ(TimeUtils::Unix2DateTime("0"), TimeUtils::LocalEpoch());
  // 86400 seconds are exactly one day, so the time of day stays at the epoch's 08:00.
  EXPECT_EQ(TimeUtils::Unix2DateTime("86400"), DateTime(1970, 1, 2, 8, 0, 0));
  EXPECT_EQ(TimeUtils::ToDateTime(int64_t{1500}), DateTime(1970, 1, 1, 8, 0, 1, 500));
  EXPECT_EQ(TimeUtils::ToDateTime(int32_t{60}), DateTime(1970, 1, 1, 8, 1, 0));
  // ToLong counts milliseconds, so 2.25 s give 2250, while DateTime2Unix counts whole seconds and
  // drops the fraction: 59.999 s give 59.
  EXPECT_EQ(TimeUtils::ToLong(DateTime(1970, 1, 1, 8, 0, 2, 250)), 2250);
  EXPECT_EQ(TimeUtils::DateTime2Unix(DateTime(1970, 1, 1, 8, 0, 59, 999)), 59);
  EXPECT_EQ(TimeUtils::GetCurrentTimeSeconds(), TimeUtils::GetNowUnixTime());
  EXPECT_EQ(TimeUtils::GetUnixDateTime(TimeUtils::GetCurrentTimeUnix()), TimeUtils::GetNowDateTime());
  // The year 2200 lies more than seven billion seconds after the epoch, well past the 32-bit
  // maximum of 2147483647.
  EXPECT_EQ(TimeUtils::DateTime2Unix(DateTime(2200, 1, 1)), INT32_MAX) << "saturates instead of wrapping";
  // Covers empty text, a trailing letter, a fraction, a doubled sign and a number too large for 64
  // bits. The whole text must be a valid integer.
  for (const char* bad : {"", "12a", "1.5", "--3", "99999999999999999999"})
    EXPECT_ANY_THROW(TimeUtils::Unix2DateTime(bad)) << bad;
}

TEST_F(TimeUtilsTest, WeekAndDayBoundaries) {
  EXPECT_EQ(TimeUtils::GetCurrentDayOfWeek(), 7);
  // Sunday counts as day 7, so its Monday is six days back, on the 21st, and not the following
  // day.
  EXPECT_EQ(TimeUtils::GetCurrentMonday(), DateTime(2026, 12, 21));
  EXPECT_EQ(TimeUtils::GetCurrentSunday(), DateTime(2026, 12, 27));
  SetNow(DateTime(2026, 12, 28, 0, 0, 1));
  EXPECT_EQ(TimeUtils::GetCurrentDayOfWeek(), 1);
  EXPECT_EQ(TimeUtils::GetCurrentMonday(), DateTime(2026, 12, 28));
  // One second of the day has passed, which leaves 86400 - 1.
  EXPECT_EQ(TimeUtils::GetDayRemainingTime(), 86399);
}

TEST_F(TimeUtilsTest, IsTodayComparesCalendarDays) {
  EXPECT_TRUE(TimeUtils::isToday(DateTime(2026, 12, 27, 0, 0, 0)));
  EXPECT_TRUE(TimeUtils::isToday(DateTime(2026, 12, 27, 23, 59, 59)));
  // Exactly 24 hours before now, yet a different calendar day.
  EXPECT_FALSE(TimeUtils::isToday(DateTime(2026, 12, 26, 15, 30, 0)));
  EXPECT_TRUE(TimeUtils::isToday(std::to_string(TimeUtils::GetNowUnixTime())));
  // Text that is no number gives false here, whereas Unix2DateTime throws on such input.
  EXPECT_FALSE(TimeUtils::isToday(std::string_view("yesterday")));
}

TEST_F(TimeUtilsTest, DateTexts) {
  // The second argument selects the separator: 0 gives hyphens and 1 gives dots.
  EXPECT_EQ(TimeUtils::GetDateFirst(DateTime(2021, 3, 5, 7, 4, 9), 0), "2021-03-05");
  EXPECT_EQ(TimeUtils::GetDateFirst(DateTime(2021, 3, 5), 1), "2021.03.05");
  EXPECT_EQ(TimeUtils::GetDateLast(DateTime(2021, 3, 5, 7, 4, 9)), "07:04:09");
}

TEST_F(TimeUtilsTest, DurationFormats) {
  struct Case {
    std::string (*format)(int64_t);
    int64_t seconds;
    const char* expected;
  };
  // The leading unit is not wrapped: 360000 s show as 100 hours and 6000 s as 100 minutes.
  // SecondFormatDdHhMm leaves out the seconds, so 90061 s become one day, one hour and one minute.
  const Case cases[] = {
      {TimeUtils::SecondFormatHhMmSs, 3725, "01:02:05"},    {TimeUtils::SecondFormatHhMmSs, 0, "00:00:00"},
      {TimeUtils::SecondFormatHhMmSs, 360000, "100:00:00"}, {TimeUtils::SecondFormatHhMmSs, 36000, "10:00:00"},
      {TimeUtils::SecondFormatHhMmSs2, 3725, "01h 02m 05s"}, {TimeUtils::SecondFormatMmSs, 65, "01:05"},
      {TimeUtils::SecondFormatMmSs, 600, "10:00"},          {TimeUtils::SecondFormatMmSs, 6000, "100:00"},
      {TimeUtils::SecondFormatDdHhMm, 90061, "01:01:01"},   {TimeUtils::SecondFormatDdHhMmSs, 90061, "01d 01h 01m 01s"},
      {TimeUtils::SecondFormatDdHhMm, 864000, "10:00:00"},
  };
  for (auto& c : cases) EXPECT_EQ(c.format(c.seconds), c.expected) << c.seconds;
}

TEST_F(TimeUtilsTest, DateDiffUnitsIgnoreCase) {
  const DateTime a(2026, 1, 1), b(2026, 1, 11, 12, 0, 0);
  EXPECT_DOUBLE_EQ(TimeUtils::GetDateDiff("Day", a, b), 10.5);
  EXPECT_DOUBLE_EQ(TimeUtils::GetDateDiff("HOUR", a, b), 252);
  // A month is a twelfth of a 365-day year, so 10.5 days come to about 0.35.
  EXPECT_DOUBLE_EQ(TimeUtils::GetDateDiff("month", a, b), 10.5 / 365 * 12);
  // A unit that is not recognised gives 0 instead of an error.
  EXPECT_DOUBLE_EQ(TimeUtils::GetDateDiff("week", a, b), 0);
  // The result is the first time minus the second, hence negative when the first is earlier.
  EXPECT_EQ(TimeUtils::ComparisonTime(a, b).TotalHours(), -252);
}

TEST_F(TimeUtilsTest, RefreshTaskTimeCallsBackAtMidnight) {
  int calls = 0;
  EXPECT_EQ(TimeUtils::RefreshTaskTime(DateTime(2026, 1, 1, 23, 0, 0), [&] { ++calls; }), "01:00:00");
  EXPECT_EQ(calls, 0);
  // With 0.4 s left the text already reads 00:00:00, and that is enough to trigger the callback
  // within the same call.
  EXPECT_EQ(TimeUtils::RefreshTaskTime(DateTime(2026, 1, 1, 23, 59, 59, 600), [&] { ++calls; }), "00:00:00");
  EXPECT_EQ(calls, 1);
}
