/*
 * Implements a calendar date and time as one count of 100-nanosecond ticks since 0001-01-01, with
 * no time zone stored. Calendar fields are worked out from the ticks through ToCivil, and
 * DaysFromCivil goes the other way. Arithmetic funnels into AddTicks or a checking constructor, so
 * a result outside years 1 to 9999 throws out_of_range. Conversions to and from Unix time use the
 * process time zone, whose offset UtcOffsetAt looks up for a given instant.
 */
#include "base/DateTime.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <stdexcept>

namespace base {
namespace {

constexpr int64_t kDaysPer400Years = 146'097;
constexpr int64_t kDaysPer100Years = 36'524;
constexpr int64_t kDaysPer4Years = 1'461;
// Length of the whole calendar in milliseconds, used as an exclusive bound. Any amount below it
// can be multiplied back to ticks without overflowing 64 bits.
constexpr int64_t kMaxMillis = (DateTime::MaxTicks + 1) / TimeSpan::TicksPerMillisecond;

// Entry m - 1 is the number of days before month m. The thirteenth entry is the year's length,
// which guarantees that the month search in ToCivil stops.
constexpr int kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

[[noreturn]] void ThrowRange(const char* what) { throw std::out_of_range(std::string("DateTime: ") + what); }

// Rounds towards minus infinity, where plain division rounds towards zero. FloorDiv(-1, 1000) is
// -1, leaving a remainder of 999, so times before 1970 split into a second and a non-negative
// rest.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Offset of the process time zone from UTC at a Unix second, in seconds east of UTC.
int64_t UtcOffsetAt(int64_t unixSeconds, bool* isDst = nullptr) {
  const time_t t = static_cast<time_t>(unixSeconds);
  tm local{};
  if (localtime_r(&t, &local) == nullptr) ThrowRange("the instant has no local time");
  // A negative tm_isdst means the information is unavailable and counts as not daylight time.
  if (isDst != nullptr) *isDst = local.tm_isdst > 0;
  return local.tm_gmtoff;
}

}  // namespace

DateTime::DateTime(int64_t ticks) : ticks_(ticks) {
  if (ticks < 0 || ticks > MaxTicks) ThrowRange("ticks out of range");
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond) {
  if (!IsValid(year, month, day, hour, minute, second, millisecond)) ThrowRange("invalid date or time");
  ticks_ = DaysFromCivil(year, month, day) * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour +
           minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
           millisecond * TimeSpan::TicksPerMillisecond;
}

bool DateTime::IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DateTime::DaysInMonth(int year, int month) {
  if (year < 1 || year > 9999 || month < 1 || month > 12) ThrowRange("invalid year or month");
  const int* table = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
  // Days before the next month less days before this one: February 2024 gives 60 - 31 = 29.
  return table[month] - table[month - 1];
}

bool DateTime::IsValid(int year, int month, int day, int hour, int minute, int second, int millisecond) {
  // This must come first, because DaysInMonth throws on a bad year or month while this method has
  // to answer false.
  if (year < 1 || year > 9999 || month < 1 || month > 12) return false;
  if (day < 1 || day > DaysInMonth(year, month)) return false;
  return hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60 &&
         millisecond >= 0 && millisecond < 1000;
}

int64_t DateTime::DaysFromCivil(int year, int month, int day) {
  const int* table = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
  const int64_t y = year - 1;
  // Full years before this one, with their leap days, then the days before the month and the day.
  // For 1970-01-01, y is 1969: 718685 + 492 - 19 + 4 + 0 + 1 - 1 = 719162.
  return y * 365 + y / 4 - y / 100 + y / 400 + table[month - 1] + day - 1;
}

// Splits the day count into 400-, 100-, 4- and 1-year cycles; the last year of a 4-year cycle
// and the last century of a 400-year cycle are the long ones.
DateTime::Civil DateTime::ToCivil() const {
  int64_t n = ticks_ / TimeSpan::TicksPerDay;
  const int64_t y400 = n / kDaysPer400Years;
  n -= y400 * kDaysPer400Years;
  int64_t y100 = n / kDaysPer100Years;
  // The last day of a 400-year cycle divides to a fifth century that does not exist. Day 146096
  // gives 4, held at 3; the remaining 36524 days give y4 = 24 and 1460 days, whose y1 of 4 is
  // again held at 3. The result is year 400, day 366, which is 31 December.
  if (y100 == 4) y100 = 3;
  n -= y100 * kDaysPer100Years;
  const int64_t y4 = n / kDaysPer4Years;
  n -= y4 * kDaysPer4Years;
  int64_t y1 = n / 365;
  if (y1 == 4) y1 = 3;
  n -= y1 * 365;
  Civil civil{};
  civil.year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
  civil.dayOfYear = static_cast<int>(n) + 1;
  const int* table = IsLeapYear(civil.year) ? kDaysToMonth366 : kDaysToMonth365;
  // n is now the zero-based day of the year, so the month is the first whose following month
  // starts after n.
  int month = 1;
  while (n >= table[month]) ++month;
  civil.month = month;
  civil.day = static_cast<int>(n) - table[month - 1] + 1;
  return civil;
}

int DateTime::Year() const { return ToCivil().year; }
int DateTime::Month() const { return ToCivil().month; }
int DateTime::Day() const { return ToCivil().day; }
int DateTime::DayOfYear() const { return ToCivil().dayOfYear; }
// 0001-01-01 was a Monday.
int DateTime::DayOfWeek() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerDay + 1) % 7); }
DateTime DateTime::Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay); }

DateTime DateTime::AddTicks(int64_t ticks) const {
  // Compares with the room left on either side instead of adding first, so the sum itself can
  // never overflow.
  if (ticks > MaxTicks - ticks_ || ticks < -ticks_) ThrowRange("the result is out of range");
  return DateTime(ticks_ + ticks);
}

DateTime DateTime::operator-(TimeSpan span) const {
  // The smallest 64-bit value has no positive counterpart, so negating it would overflow.
  if (span.Ticks() == INT64_MIN) ThrowRange("the result is out of range");
  return AddTicks(-span.Ticks());
}

namespace {
// Rounds to whole milliseconds like the other Add functions promise; checks the range on the
// double so that NaN and huge values never reach an integer conversion.
int64_t RoundedMillis(double value, double millisPerUnit) {
  // Half a millisecond away from zero before truncation rounds to the nearest: 1.5 becomes 2 and
  // -1.5 becomes -2.
  const double millis = value * millisPerUnit + (value >= 0 ? 0.5 : -0.5);
  // Written as a negated "inside the range" test because NaN fails both comparisons and so throws
  // too.
  if (!(millis > -static_cast<double>(kMaxMillis) && millis < static_cast<double>(kMaxMillis))) {
    ThrowRange("the amount to add is out of range");
  }
  return static_cast<int64_t>(millis);
}
}  // namespace

DateTime DateTime::AddMilliseconds(double milliseconds) const {
  return AddTicks(RoundedMillis(milliseconds, 1.0) * TimeSpan::TicksPerMillisecond);
}
DateTime DateTime::AddSeconds(double seconds) const {
  return AddTicks(RoundedMillis(seconds, 1e3) * TimeSpan::TicksPerMillisecond);
}
DateTime DateTime::AddMinutes(double minutes) const {
  return AddTicks(RoundedMillis(minutes, 6e4) * TimeSpan::TicksPerMillisecond);
}
DateTime DateTime::AddHours(double hours) const {
  return AddTicks(RoundedMillis(hours, 3.6e6) * TimeSpan::TicksPerMillisecond);
}
DateTime DateTime::AddDays(double days) const {
  return AddTicks(RoundedMillis(days, 8.64e7) * TimeSpan::TicksPerMillisecond);
}

DateTime DateTime::AddMonths(int months) const {
  // 120,000 months are 10,000 years, more than the calendar spans, so no valid step is refused.
  if (months < -120'000 || months > 120'000) ThrowRange("months out of range");
  const Civil civil = ToCivil();
  // Counts months from year 0 so that year carries come out of one division. 2024-01-31 plus one
  // month gives 24289, which splits into year 2024 and month 2.
  const int64_t index = static_cast<int64_t>(civil.year) * 12 + (civil.month - 1) + months;
  const int64_t year = FloorDiv(index, 12);
  if (year < 1 || year > 9999) ThrowRange("the result is out of range");
  const int month = static_cast<int>(index - year * 12) + 1;
  // The day is cut to the target month's length: 31 January 2024 plus one month is 29 February.
  // Going back a month then gives 29 January, so the step is not always reversible.
  const int day = std::min(civil.day, DaysInMonth(static_cast<int>(year), month));
  return DateTime(DaysFromCivil(static_cast<int>(year), month, day) * TimeSpan::TicksPerDay +
                  ticks_ % TimeSpan::TicksPerDay);
}

DateTime DateTime::AddYears(int years) const {
  // Keeps years * 12 within the limit AddMonths accepts and clear of int overflow. A step from 29
  // February to a common year lands on 28 February.
  if (years < -10'000 || years > 10'000) ThrowRange("years out of range");
  return AddMonths(years * 12);
}

DateTime DateTime::FromUnixMillisecondsToLocal(int64_t unixMilliseconds) {
  // Beyond this the local date is far outside 0001..9999 in any zone.
  constexpr int64_t kLimit = 400'000'000'000'000;
  // This coarse limit keeps the tick arithmetic below from overflowing; the exact calendar check
  // follows once the offset is known.
  if (unixMilliseconds < -kLimit || unixMilliseconds > kLimit) ThrowRange("the instant is out of range");
  // Floored so that -1 ms becomes second -1 plus 999 ms, keeping the millisecond part in 0..999.
  const int64_t seconds = FloorDiv(unixMilliseconds, 1000);
  const int64_t millis = unixMilliseconds - seconds * 1000;
  const int64_t localSeconds = seconds + UtcOffsetAt(seconds);
  const int64_t ticks = UnixEpochTicks + localSeconds * TimeSpan::TicksPerSecond + millis * TimeSpan::TicksPerMillisecond;
  if (ticks < 0 || ticks > MaxTicks) ThrowRange("the instant is out of range");
  return DateTime(ticks);
}

// The local time L maps to the instant L - offset, where the offset is the one in force at that
// instant. Offsets a day either side cover every real transition; checking both candidates
// finds the doubled hour (two fit) and the skipped hour (none fits).
int64_t DateTime::ToUnixMillisecondsFromLocal() const {
  // Ticks below a millisecond are dropped, downwards for times before 1970 as well.
  const int64_t localMillis = FloorDiv(ticks_ - UnixEpochTicks, TimeSpan::TicksPerMillisecond);
  const int64_t localSeconds = FloorDiv(localMillis, 1000);
  const int64_t subSecond = localMillis - localSeconds * 1000;
  constexpr int64_t kDay = 86'400;
  const int64_t before = UtcOffsetAt(localSeconds - kDay);
  const int64_t after = UtcOffsetAt(localSeconds + kDay);
  bool beforeIsDst = false;
  bool afterIsDst = false;
  // A candidate fits when the instant it produces really has that offset.
  const bool beforeFits = UtcOffsetAt(localSeconds - before, &beforeIsDst) == before;
  const bool afterFits = UtcOffsetAt(localSeconds - after, &afterIsDst) == after;
  // Default for a skipped hour. If clocks jump from 02:00 to 03:00 as the offset goes from +1 h to
  // +2 h, 02:30 less 1 h is 01:30 UTC, which reads back as 03:30.
  int64_t offset = before;
  if (beforeFits && afterFits) {
    // In an hour doubled by the end of daylight time this picks the standard-time reading, the
    // later instant. Away from transitions both offsets are equal and the choice has no effect.
    offset = (beforeIsDst && !afterIsDst) ? after : before;
  } else if (afterFits) {
    offset = after;
  }
  return (localSeconds - offset) * 1000 + subSecond;
}

DateTime DateTime::FromSystemClock(std::chrono::system_clock::time_point time) {
  using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
  const int64_t ticks = std::chrono::floor<Ticks>(time.time_since_epoch()).count();
  const int64_t millis = FloorDiv(ticks, TimeSpan::TicksPerMillisecond);
  // The conversion takes whole milliseconds, so the leftover ticks are added back: 12345 ticks
  // pass as 1 ms plus 2345 ticks.
  return FromUnixMillisecondsToLocal(millis).AddTicks(ticks - millis * TimeSpan::TicksPerMillisecond);
}

DateTime DateTime::Now() { return FromSystemClock(std::chrono::system_clock::now()); }

// Uses the offset in force at the epoch itself, so a zone then one hour east of UTC gives
// 1970-01-01 01:00.
DateTime DateTime::LocalEpoch() { return FromUnixMillisecondsToLocal(0); }

}  // namespace base
