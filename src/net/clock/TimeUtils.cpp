/*
 * Converts between local date-times and counts of seconds or milliseconds, and turns dates and
 * durations into text. Functions that need the present take it from GetNowDateTime, so while an
 * engine exists they follow its clock. The numeric conversions measure from LocalEpoch in ticks
 * and drop fractions by integer division. Nothing here keeps state between calls.
 */
#include "net/clock/TimeUtils.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <stdexcept>

#include "engine/Engine.h"

using base::DateTime;
using base::TimeSpan;

DateTime TimeUtils::LocalEpoch() { return DateTime::LocalEpoch(); }

DateTime TimeUtils::GetNowDateTime() {
  // Without an engine the device clock answers, so these helpers also work before one exists.
  if (auto* engine = engine::Engine::TryCurrent()) return engine->clock().LocalNow();
  return DateTime::Now();
}

int64_t TimeUtils::GetCurrentTimeUnix() { return (GetNowDateTime() - LocalEpoch()).Ticks() / TimeSpan::TicksPerMillisecond; }

int64_t TimeUtils::GetCurrentTimeSeconds() { return (GetNowDateTime() - LocalEpoch()).Ticks() / TimeSpan::TicksPerSecond; }

DateTime TimeUtils::GetUnixDateTime(int64_t milliseconds) {
  return LocalEpoch().AddTicks(milliseconds * TimeSpan::TicksPerMillisecond);
}

int32_t TimeUtils::GetNowUnixTime() { return DateTime2Unix(GetNowDateTime()); }

int32_t TimeUtils::DateTime2Unix(DateTime time) {
  const int64_t seconds = (time - LocalEpoch()).Ticks() / TimeSpan::TicksPerSecond;
  // The clamp comes before the cast: a count above 2147483647 would otherwise wrap to an unrelated
  // date.
  return static_cast<int32_t>(std::clamp<int64_t>(seconds, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

DateTime TimeUtils::Unix2DateTime(std::string_view seconds) {
  int64_t value = 0;
  const char* begin = seconds.data();
  const char* end = seconds.data() + seconds.size();
  // from_chars accepts a leading minus but no plus, so "+60" is read from the 6. A lone "+" then
  // fails for want of digits.
  if (begin != end && *begin == '+') ++begin;
  auto [ptr, ec] = std::from_chars(begin, end, value);
  // from_chars stops at the first character it cannot use; ptr != end is what refuses "12a", which
  // would otherwise pass as 12.
  if (seconds.empty() || ec != std::errc() || ptr != end) throw std::invalid_argument("not a count of seconds");
  // Tested by division, because the multiplication below could itself overflow.
  if (value > std::numeric_limits<int64_t>::max() / TimeSpan::TicksPerSecond ||
      value < std::numeric_limits<int64_t>::min() / TimeSpan::TicksPerSecond)
    throw std::out_of_range("seconds out of range");
  return LocalEpoch().AddTicks(value * TimeSpan::TicksPerSecond);
}

// The argument's type picks the unit: an int32_t 60 is one minute after the epoch, an int64_t 60
// only 60 milliseconds.
DateTime TimeUtils::ToDateTime(int32_t seconds) {
  return LocalEpoch().AddTicks(static_cast<int64_t>(seconds) * TimeSpan::TicksPerSecond);
}

DateTime TimeUtils::ToDateTime(int64_t milliseconds) {
  return LocalEpoch().AddTicks(milliseconds * TimeSpan::TicksPerMillisecond);
}

int64_t TimeUtils::ToLong(DateTime time) { return (time - LocalEpoch()).Ticks() / TimeSpan::TicksPerMillisecond; }

// Compares the formatted dates, so the time of day plays no part.
bool TimeUtils::isToday(DateTime time) { return GetDateFirst(time, 0) == GetDateFirst(GetNowDateTime(), 0); }

bool TimeUtils::isToday(std::string_view seconds) {
  try {
    return isToday(Unix2DateTime(seconds));
  } catch (const std::exception&) {
    return false;
  }
}

int64_t TimeUtils::GetDayRemainingTime() {
  const DateTime now = GetNowDateTime();
  // 23:59:58.5 gives 1, as the fraction is dropped; exactly at midnight the result is a full
  // 86400.
  return (now.Date().AddDays(1) - now).Ticks() / TimeSpan::TicksPerSecond;
}

int TimeUtils::GetCurrentDayOfWeek() {
  const int day = GetNowDateTime().DayOfWeek();  // 0 = Sunday
  return day == 0 ? 7 : day;
}

// On a Wednesday (3) this goes back 2 days, on a Sunday (7) back 6, so Sunday closes the week. The
// result is that day's midnight.
DateTime TimeUtils::GetCurrentMonday() { return GetNowDateTime().Date().AddDays(1 - GetCurrentDayOfWeek()); }

DateTime TimeUtils::GetCurrentSunday() { return GetCurrentMonday().AddDays(6); }

std::string TimeUtils::GetDateFirst(DateTime time, int separatorStyle) {
  const char* sep = separatorStyle == 1 ? "." : "-";
  return fmt::format("{}{}{}{}{}", time.Year(), sep, TwoChar(time.Month()), sep, TwoChar(time.Day()));
}

std::string TimeUtils::GetDateLast(DateTime time) {
  return TwoChar(time.Hour()) + ":" + TwoChar(time.Minute()) + ":" + TwoChar(time.Second());
}

// A year counts as 365 days and a month as a twelfth of it: 73 days are 0.2 years or 2.4 months.
// The result keeps its fraction and is negative when end precedes start.
double TimeUtils::GetDateDiff(std::string_view unit, DateTime start, DateTime end) {
  std::string lower(unit);
  // The unsigned char parameter matters: tolower is undefined for negative values other than EOF.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  const TimeSpan span = end - start;
  if (lower == "year") return span.TotalDays() / 365;
  if (lower == "month") return span.TotalDays() / 365 * 12;
  if (lower == "day") return span.TotalDays();
  if (lower == "hour") return span.TotalHours();
  if (lower == "minute") return span.TotalMinutes();
  if (lower == "second") return span.TotalSeconds();
  return 0;
}

TimeSpan TimeUtils::ComparisonTime(DateTime date1, DateTime date2) { return date1 - date2; }

// Built with insert and append: GCC 12 at -O2 reports a false -Wrestrict for a literal +
// std::string chain.
namespace {
// Adds exactly one zero; the caller decides when the number has a single digit.
std::string Lead(int64_t value, bool pad) {
  std::string text = std::to_string(value);
  if (pad) text.insert(text.begin(), '0');
  return text;
}
}  // namespace

std::string TimeUtils::TwoChar(int64_t n) { return Lead(n, n < 10); }

std::string TimeUtils::SecondFormatHhMmSs(int64_t s) {
  const int64_t h = s / 3600, m = s % 3600 / 60, sec = s % 60;
  // 36000 seconds are ten hours, so the test means h < 10. Hours do not wrap at a day: 90000 gives
  // 25:00:00.
  std::string text = Lead(h, s < 36000);
  text.append(":").append(TwoChar(m)).append(":").append(TwoChar(sec));
  return text;
}

std::string TimeUtils::SecondFormatHhMmSs2(int64_t s) {
  const int64_t h = s / 3600, m = s % 3600 / 60, sec = s % 60;
  std::string text = Lead(h, s < 36000);
  text.append("h ").append(TwoChar(m)).append("m ").append(TwoChar(sec)).append("s");
  return text;
}

// Minutes run past 59: 3725 gives 62:05.
std::string TimeUtils::SecondFormatMmSs(int64_t s) { return Lead(s / 60, s < 600) + ":" + TwoChar(s % 60); }

std::string TimeUtils::SecondFormatDdHhMm(int64_t s) {
  // 90061 splits into 1 day and a rest of 3661, shown as 01:01:01; the last second is dropped. The
  // pad limit 864000 is ten days.
  const int64_t d = s / 86400, rest = s % 86400;
  return Lead(d, s < 864000) + ":" + TwoChar(rest / 3600) + ":" + TwoChar(rest % 3600 / 60);
}

std::string TimeUtils::SecondFormatDdHhMmSs(int64_t s) {
  const int64_t d = s / 86400, rest = s % 86400;
  return Lead(d, s < 864000) + "d " + TwoChar(rest / 3600) + "h " + TwoChar(rest % 3600 / 60) + "m " +
         TwoChar(rest % 60) + "s";
}

std::string TimeUtils::RefreshTaskTime(const std::function<void()>& atMidnight) {
  return RefreshTaskTime(GetNowDateTime(), atMidnight);
}

std::string TimeUtils::RefreshTaskTime(DateTime from, const std::function<void()>& atMidnight) {
  const TimeSpan left = from.Date().AddDays(1) - from;
  const int h = left.Hours(), m = left.Minutes(), s = left.Seconds();
  // True throughout the last second before midnight, and at midnight itself, when a whole day is
  // left and its hours part is 0. Nothing records that the callback ran: a second call within that
  // second runs it again.
  if (h == 0 && m == 0 && s == 0 && atMidnight) atMidnight();
  return fmt::format("{:02}:{:02}:{:02}", h, m, s);
}
