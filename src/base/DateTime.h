#pragma once
// A local wall-clock date-time: 100-nanosecond ticks since 0001-01-01 00:00 in the proleptic
// Gregorian calendar, with no time zone stored.
//
// The zone only matters when converting to or from a real instant (Unix time, the system clock);
// those conversions use the process time zone (TZ), so tests can pin it with setenv + tzset.
// Every operation that would leave 0001-01-01 .. 9999-12-31 23:59:59.9999999 throws
// std::out_of_range.

#include <chrono>
#include <compare>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "base/TimeSpan.h"

namespace base {

class DateTime {
 public:
  static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;
  // Ticks of 1970-01-01 00:00, the origin of Unix time when read as UTC.
  static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

  constexpr DateTime() = default;
  explicit DateTime(int64_t ticks);
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0);

  static constexpr DateTime MinValue() { return DateTime(); }
  static DateTime MaxValue() { return DateTime(MaxTicks); }

  static bool IsLeapYear(int year);
  static int DaysInMonth(int year, int month);
  // True when the fields name a real date-time; the non-throwing check behind the constructor.
  static bool IsValid(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                      int millisecond = 0);

  constexpr int64_t Ticks() const { return ticks_; }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerHour % 24); }
  int Minute() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMinute % 60); }
  int Second() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerSecond % 60); }
  int Millisecond() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMillisecond % 1000); }
  int DayOfWeek() const;  // 0 = Sunday ... 6 = Saturday
  int DayOfYear() const;  // 1-based
  DateTime Date() const;  // 00:00 of the same day
  TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

  DateTime AddTicks(int64_t ticks) const;
  // Fractional amounts are rounded to the nearest millisecond (halves away from zero).
  DateTime AddMilliseconds(double milliseconds) const;
  DateTime AddSeconds(double seconds) const;
  DateTime AddMinutes(double minutes) const;
  DateTime AddHours(double hours) const;
  DateTime AddDays(double days) const;
  // Calendar steps keep the time of day; a day past the end of the target month becomes its
  // last day (2024-02-29 plus one year is 2025-02-28).
  DateTime AddMonths(int months) const;
  DateTime AddYears(int years) const;

  TimeSpan operator-(DateTime other) const { return TimeSpan(ticks_ - other.ticks_); }
  DateTime operator+(TimeSpan span) const { return AddTicks(span.Ticks()); }
  DateTime operator-(TimeSpan span) const;
  DateTime& operator+=(TimeSpan span) { return *this = *this + span; }
  DateTime& operator-=(TimeSpan span) { return *this = *this - span; }
  constexpr auto operator<=>(const DateTime&) const = default;

  // Conversions with the process time zone. A local time that occurs twice (clocks turned back)
  // is read as standard time; one that never occurs (clocks turned forward) is read with the
  // offset in force before the change, so it lands just after the gap.
  static DateTime FromUnixMillisecondsToLocal(int64_t unixMilliseconds);
  int64_t ToUnixMillisecondsFromLocal() const;
  static DateTime FromSystemClock(std::chrono::system_clock::time_point time);
  static DateTime Now();
  // 1970-01-01 00:00 UTC as local time (1970-01-01 08:00 in Asia/Shanghai).
  static DateTime LocalEpoch();

  // "yyyy/M/d H:mm:ss", e.g. "2021/3/5 7:04:09".
  std::string ToString() const;
  // Pattern tokens: yyyy (and y, yy, yyy...), MM, M, dd, d, HH, H, hh, h, mm, m, ss, s,
  // f..fffffff (fraction digits), tt (AM/PM). Text in single or double quotes and a character
  // after a backslash are literal, as is every other character. An unknown token such as "MMM"
  // throws std::invalid_argument.
  std::string Format(std::string_view pattern) const;
  // Accepts "yyyy/M/d H:m:s", "M/d/yyyy H:m:s", "yyyy-M-d H:m:s" and "yyyy-M-dTH:m:s" (each
  // field one or two digits, so "MM/dd/yyyy HH:mm:ss" and the default form both match), each
  // with an optional ".fff" fraction, and the bare dates "yyyy/M/d", "yyyy-M-d", "M/d/yyyy";
  // surrounding spaces and tabs are ignored. Anything else yields nullopt.
  static std::optional<DateTime> TryParse(std::string_view text);
  // Exact match against a Format pattern: two-letter tokens need two digits, one-letter tokens
  // take one or two; yyyy takes exactly four. Never throws for bad text or a bad pattern.
  static std::optional<DateTime> TryParseExact(std::string_view text, std::string_view pattern);

 private:
  struct Civil {
    int year;
    int month;
    int day;
    int dayOfYear;
  };
  Civil ToCivil() const;
  static int64_t DaysFromCivil(int year, int month, int day);

  int64_t ticks_ = 0;
};

// Writes the "yyyy-MM-dd HH:mm:ss.fffffff" form, so test failures show every digit.
std::ostream& operator<<(std::ostream& out, const DateTime& value);

}  // namespace base
