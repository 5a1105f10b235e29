/*
 * Pins down the calendar type: a count of 100-nanosecond ticks from 0001-01-01 that converts to
 * and from date fields, steps by spans and calendar units, and maps to Unix milliseconds through
 * the local time zone. The field and arithmetic tests do not depend on a zone. The Unix
 * conversions do, so those tests hold a ScopedTimeZone while they run. Results outside the years 1
 * to 9999 are expected to throw, not wrap or clamp.
 */
#include "base/DateTime.h"

#include <cmath>
#include <stdexcept>

#include <gtest/gtest.h>

#include "base/ScopedTimeZone.h"

using base::DateTime;
using base::TimeSpan;

TEST(DateTimeTest, LeapYearRule) {
  EXPECT_TRUE(DateTime::IsLeapYear(2000));
  EXPECT_TRUE(DateTime::IsLeapYear(2024));
  // Centuries are leap years only when divisible by 400: 2000 is one, 1900 and 2100 are not.
  EXPECT_FALSE(DateTime::IsLeapYear(1900));
  EXPECT_FALSE(DateTime::IsLeapYear(2100));
  EXPECT_FALSE(DateTime::IsLeapYear(2023));
  EXPECT_EQ(DateTime::DaysInMonth(2000, 2), 29);
  EXPECT_EQ(DateTime::DaysInMonth(1900, 2), 28);
  EXPECT_EQ(DateTime::DaysInMonth(2021, 4), 30);
}

// Every day from ticks must give fields that build the same day again, and consecutive days
// must step the calendar by exactly one day, across century and 400-year boundaries.
TEST(DateTimeTest, EveryDayRoundTripsThroughItsFields) {
  // The ranges cover the start of the calendar, 1900 (a century without a leap day), 2000 (one
  // with it) and the last years. The end is exclusive, which matters for the last range:
  // AddDays(1) reaches 9999-12-31 but is never called on it, where it would throw.
  const DateTime ranges[][2] = {
      {DateTime(1, 1, 1), DateTime(5, 1, 1)},
      {DateTime(1896, 1, 1), DateTime(1905, 1, 1)},
      {DateTime(1996, 1, 1), DateTime(2005, 1, 1)},
      {DateTime(9996, 1, 1), DateTime(9999, 12, 31)},
  };
  for (const auto& range : ranges) {
    for (DateTime d = range[0]; d < range[1]; d = d.AddDays(1)) {
      // ASSERT rather than EXPECT, so a broken conversion stops at the first wrong date instead of
      // failing for thousands of days.
      ASSERT_EQ(DateTime(d.Year(), d.Month(), d.Day()), d) << d.ToString();
      const DateTime next = d.AddDays(1);
      const bool monthEnd = d.Day() == DateTime::DaysInMonth(d.Year(), d.Month());
      ASSERT_EQ(next.Day(), monthEnd ? 1 : d.Day() + 1) << d.ToString();
      ASSERT_EQ(next.DayOfYear(), next.Month() == 1 && next.Day() == 1 ? 1 : d.DayOfYear() + 1);
      // Sunday is 0, so Saturday's 6 wraps round to it.
      ASSERT_EQ(next.DayOfWeek(), (d.DayOfWeek() + 1) % 7);
    }
  }
}

TEST(DateTimeTest, KnownWeekdaysAndDaysOfYear) {
  struct Case {
    DateTime date;
    int dayOfWeek;
    int dayOfYear;
  };
  // Worked days of the year: 2021-03-05 is 31 + 28 + 5 = 64, 2024-02-29 is 31 + 29 = 60, and
  // 2000-12-31 is 366 because 2000 is a leap year.
  const Case cases[] = {
      {DateTime(1, 1, 1), 1, 1},          {DateTime(1970, 1, 1), 4, 1},
      {DateTime(2000, 1, 1), 6, 1},       {DateTime(2000, 12, 31), 0, 366},
      {DateTime(1900, 12, 31), 1, 365},   {DateTime(2021, 3, 5), 5, 64},
      {DateTime(2024, 2, 29), 4, 60},     {DateTime(9999, 12, 31), 5, 365},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.date.DayOfWeek(), c.dayOfWeek) << c.date.ToString();
    EXPECT_EQ(c.date.DayOfYear(), c.dayOfYear) << c.date.ToString();
  }
}

TEST(DateTimeTest, MinAndMaxValues) {
  const DateTime max = DateTime::MaxValue();
  // 3,652,059 days of 864,000,000,000 ticks each, less one: the last tick before year 10000.
  EXPECT_EQ(max.Ticks(), 3'155'378'975'999'999'999);
  EXPECT_EQ(max.Format("yyyy-MM-dd HH:mm:ss.fffffff"), "9999-12-31 23:59:59.9999999");
  EXPECT_EQ(DateTime(max.Ticks()), max);
  EXPECT_EQ(DateTime::MinValue().Format("yyyy-MM-dd HH:mm:ss"), "0001-01-01 00:00:00");
  EXPECT_EQ(DateTime(0), DateTime::MinValue());
  EXPECT_EQ(max - DateTime::MinValue(), TimeSpan(max.Ticks()));
  EXPECT_EQ(max.Date(), DateTime(9999, 12, 31));
  EXPECT_EQ(max.TimeOfDay(), TimeSpan(TimeSpan::TicksPerDay - 1));
}

TEST(DateTimeTest, OutOfRangeThrows) {
  EXPECT_THROW(DateTime(-1), std::out_of_range);
  EXPECT_THROW(DateTime(DateTime::MaxTicks + 1), std::out_of_range);
  EXPECT_THROW(DateTime::MaxValue().AddTicks(1), std::out_of_range);
  EXPECT_THROW(DateTime::MinValue().AddTicks(-1), std::out_of_range);
  EXPECT_THROW(DateTime::MaxValue().AddMilliseconds(1), std::out_of_range);
  EXPECT_THROW(DateTime::MinValue() - TimeSpan(1), std::out_of_range);
  // Extreme spans have to throw too, rather than overflow 64 bits and come out as a date that
  // looks valid.
  EXPECT_THROW(DateTime::MinValue() - TimeSpan::MinValue(), std::out_of_range);
  EXPECT_THROW(DateTime::MaxValue() + TimeSpan::MaxValue(), std::out_of_range);
  // NaN compares false with every bound, so a check for "too small or too large" would let it
  // through. 1e300 does not fit in 64-bit ticks, and converting it unchecked would be undefined
  // behaviour.
  EXPECT_THROW(DateTime(2000, 1, 1).AddDays(std::nan("")), std::out_of_range);
  EXPECT_THROW(DateTime(2000, 1, 1).AddDays(1e300), std::out_of_range);
  EXPECT_THROW(DateTime(9999, 6, 1).AddYears(1), std::out_of_range);
  // Six months before June of year 1 is December of year 0, which the calendar does not have.
  EXPECT_THROW(DateTime(1, 6, 1).AddMonths(-6), std::out_of_range);
}

TEST(DateTimeTest, InvalidFieldsThrow) {
  struct Fields {
    int y, mo, d, h, mi, s, ms;
  };
  // Each row has exactly one bad field, so a missing check cannot hide behind another one.
  const Fields bad[] = {
      {0, 1, 1, 0, 0, 0, 0},     {10000, 1, 1, 0, 0, 0, 0}, {2021, 0, 1, 0, 0, 0, 0},
      {2021, 13, 1, 0, 0, 0, 0}, {2021, 1, 0, 0, 0, 0, 0},  {2021, 4, 31, 0, 0, 0, 0},
      {2021, 2, 29, 0, 0, 0, 0}, {1900, 2, 29, 0, 0, 0, 0}, {2021, 1, 1, 24, 0, 0, 0},
      {2021, 1, 1, 0, 60, 0, 0}, {2021, 1, 1, 0, 0, 60, 0}, {2021, 1, 1, 0, 0, 0, 1000},
      {2021, 1, 1, -1, 0, 0, 0},
  };
  for (const Fields& f : bad) {
    EXPECT_THROW(DateTime(f.y, f.mo, f.d, f.h, f.mi, f.s, f.ms), std::out_of_range)
        << f.y << "-" << f.mo << "-" << f.d << " " << f.h << ":" << f.mi << ":" << f.s << "." << f.ms;
  }
  // The counterpart to the rows above: the highest accepted time on a leap day that does exist.
  EXPECT_NO_THROW(DateTime(2000, 2, 29, 23, 59, 59, 999));
}

TEST(DateTimeTest, FractionalAddsRoundToMilliseconds) {
  const DateTime start(2021, 3, 5);
  // 0.0004 s is 0.4 ms and rounds to nothing; 0.0005 s is half a millisecond and rounds away from
  // zero, in either direction.
  EXPECT_EQ(start.AddSeconds(0.0004), start);
  EXPECT_EQ(start.AddSeconds(0.0005), start.AddTicks(TimeSpan::TicksPerMillisecond));
  EXPECT_EQ(start.AddSeconds(-0.0005), start.AddTicks(-TimeSpan::TicksPerMillisecond));
  // A third of a day has no exact double; rounding to 28,800,000 ms makes it exactly eight hours.
  EXPECT_EQ(start.AddDays(1.0 / 3.0), DateTime(2021, 3, 5, 8, 0, 0));
  EXPECT_EQ(start.AddHours(-1.5), DateTime(2021, 3, 4, 22, 30, 0));
  EXPECT_EQ(start.AddMinutes(61), DateTime(2021, 3, 5, 1, 1, 0));
  EXPECT_EQ(start.AddMilliseconds(1.5), DateTime(2021, 3, 5, 0, 0, 0, 2));
}

TEST(DateTimeTest, CalendarStepsClampToMonthEnd) {
  // Only the day is clamped; the time of day stays. Four years on, the target is a leap year again
  // and the 29th is kept.
  EXPECT_EQ(DateTime(2024, 2, 29, 7, 30).AddYears(1), DateTime(2025, 2, 28, 7, 30));
  EXPECT_EQ(DateTime(2024, 2, 29).AddYears(4), DateTime(2028, 2, 29));
  EXPECT_EQ(DateTime(2024, 1, 31).AddMonths(1), DateTime(2024, 2, 29));
  // Thirteen months back from March 2024 is February 2023, whose last day is the 28th.
  EXPECT_EQ(DateTime(2024, 3, 31).AddMonths(-13), DateTime(2023, 2, 28));
  EXPECT_EQ(DateTime(2024, 12, 15).AddMonths(1), DateTime(2025, 1, 15));
}

TEST(DateTimeTest, ArithmeticAndComparisons) {
  const DateTime a(2021, 3, 5, 23, 0, 0);
  const DateTime b = a + TimeSpan::FromHours(2);
  EXPECT_EQ(b, DateTime(2021, 3, 6, 1, 0, 0));
  EXPECT_EQ(b - a, TimeSpan::FromHours(2));
  EXPECT_EQ(a - b, TimeSpan::FromHours(-2));
  EXPECT_EQ(b - TimeSpan::FromHours(2), a);
  EXPECT_LT(a, b);
  EXPECT_GE(b, a);
  EXPECT_NE(a, b);
  EXPECT_EQ(b.Date(), DateTime(2021, 3, 6));
  EXPECT_EQ(b.TimeOfDay(), TimeSpan::FromHours(1));
}

TEST(DateTimeTest, UnixConversionsInShanghai) {
  ScopedTimeZone zone("Asia/Shanghai");
  EXPECT_EQ(DateTime::LocalEpoch(), DateTime(1970, 1, 1, 8, 0, 0));
  // 2021-03-04 23:04:09.123 UTC.
  const DateTime local = DateTime::FromUnixMillisecondsToLocal(1'614'899'049'123);
  EXPECT_EQ(local, DateTime(2021, 3, 5, 7, 4, 9, 123));
  EXPECT_EQ(local.ToUnixMillisecondsFromLocal(), 1'614'899'049'123);
  // Instants before 1970 are negative and must still give a full fraction: one millisecond before
  // the local epoch of 08:00 is 07:59:59.999.
  EXPECT_EQ(DateTime::FromUnixMillisecondsToLocal(-1), DateTime(1970, 1, 1, 7, 59, 59, 999));
  EXPECT_EQ(DateTime(1970, 1, 1, 7, 59, 59, 999).ToUnixMillisecondsFromLocal(), -1);
  const auto instant = std::chrono::system_clock::time_point(std::chrono::milliseconds(1'614'899'049'123));
  EXPECT_EQ(DateTime::FromSystemClock(instant), local);
}

TEST(DateTimeTest, UnixConversionsAcrossDaylightSaving) {
  ScopedTimeZone zone("America/New_York");
  EXPECT_EQ(DateTime::LocalEpoch(), DateTime(1969, 12, 31, 19, 0, 0));
  // Summer and winter offsets differ by an hour.
  EXPECT_EQ(DateTime::FromUnixMillisecondsToLocal(1'626'350'400'000), DateTime(2021, 7, 15, 8, 0, 0));
  // Both instants are noon UTC: four hours behind gives 08:00 in July, five hours behind gives
  // 07:00 in January.
  EXPECT_EQ(DateTime::FromUnixMillisecondsToLocal(1'610'712'000'000), DateTime(2021, 1, 15, 7, 0, 0));
  // 02:30 on 2021-03-14 never happened; it is read as 03:30 daylight time (07:30 UTC).
  EXPECT_EQ(DateTime(2021, 3, 14, 2, 30).ToUnixMillisecondsFromLocal(), 1'615'707'000'000);
  // 01:30 on 2021-11-07 happened twice; it is read as standard time (06:30 UTC).
  EXPECT_EQ(DateTime(2021, 11, 7, 1, 30).ToUnixMillisecondsFromLocal(), 1'636'266'600'000);
  // The ends of the calendar convert both ways (with the zone's historical offsets).
  for (const DateTime& edge : {DateTime::MinValue(), DateTime(9999, 12, 31, 23, 59, 59, 999)}) {
    // The upper edge stops at .999 because Unix milliseconds cannot carry the finer ticks of
    // MaxValue(), which would be lost on the way back.
    EXPECT_EQ(DateTime::FromUnixMillisecondsToLocal(edge.ToUnixMillisecondsFromLocal()), edge) << edge.ToString();
  }
  // Every instant around both changes that maps to an unambiguous local time maps back.
  for (const int64_t start : {1'615'680'000'000LL, 1'636'243'200'000LL}) {
    // Each start is midnight UTC on the day of a change, 14 March and 7 November 2021; steps of 15
    // minutes give 96 instants a day.
    for (int64_t ms = start; ms < start + 86'400'000; ms += 900'000) {
      const DateTime local = DateTime::FromUnixMillisecondsToLocal(ms);
      const int64_t back = local.ToUnixMillisecondsFromLocal();
      // Only the doubled hour may differ. 05:30 UTC on 7 November is 01:30 daylight time, but
      // 01:30 is read as standard time, 06:30 UTC, so it comes back 3,600,000 ms later.
      if (back != ms) {
        EXPECT_EQ(back, ms + 3'600'000) << local.ToString();  // the daylight copy of the doubled hour
        EXPECT_EQ(local.Month(), 11);
        EXPECT_EQ(local.Hour(), 1);
      }
    }
  }
}
