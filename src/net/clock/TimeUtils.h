#pragma once
// Date and time helpers of the game, all in local wall-clock time. Unix conversions count
// from the local epoch: 1970-01-01 00:00 UTC expressed in the device's time zone. "Now" is
// the device's local date-time of the engine's clock.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/DateTime.h"

class TimeUtils {
 public:
  static base::DateTime LocalEpoch();

  static int64_t GetCurrentTimeUnix();     // milliseconds since the local epoch
  static int64_t GetCurrentTimeSeconds();  // seconds since the local epoch
  static base::DateTime GetUnixDateTime(int64_t milliseconds);
  static base::DateTime GetNowDateTime();
  static int32_t GetNowUnixTime();
  // Whole seconds since the local epoch; dates beyond the 32-bit range saturate.
  static int32_t DateTime2Unix(base::DateTime time);
  // The text is a count of seconds since the local epoch; throws std::invalid_argument when
  // it is not a decimal integer or std::out_of_range when the date does not exist.
  static base::DateTime Unix2DateTime(std::string_view seconds);
  static base::DateTime ToDateTime(int32_t seconds);
  static base::DateTime ToDateTime(int64_t milliseconds);
  static int64_t ToLong(base::DateTime time);  // milliseconds since the local epoch

  static bool isToday(base::DateTime time);
  // False for text that is not a count of seconds.
  static bool isToday(std::string_view seconds);

  static int64_t GetDayRemainingTime();
  static int GetCurrentDayOfWeek();  // 1 = Monday ... 7 = Sunday
  static base::DateTime GetCurrentMonday();
  static base::DateTime GetCurrentSunday();

  // 2021-03-05, or 2021.03.05 when separatorStyle is 1.
  static std::string GetDateFirst(base::DateTime time, int separatorStyle);
  static std::string GetDateLast(base::DateTime time);  // HH:mm:ss

  // end - start in the named unit ("year", "month", "day", "hour", "minute", "second", any
  // letter case); 0 for any other unit.
  static double GetDateDiff(std::string_view unit, base::DateTime start, base::DateTime end);
  static base::TimeSpan ComparisonTime(base::DateTime date1, base::DateTime date2);

  static std::string SecondFormatHhMmSs(int64_t seconds);    // 01:02:05
  static std::string SecondFormatHhMmSs2(int64_t seconds);   // 01h 02m 05s
  static std::string SecondFormatMmSs(int64_t seconds);      // 01:05
  static std::string SecondFormatDdHhMm(int64_t seconds);    // 01:01:01
  static std::string SecondFormatDdHhMmSs(int64_t seconds);  // 01d 01h 01m 01s

  // Time left until the next local midnight as HH:MM:SS; when it is 00:00:00 the callback
  // runs first.
  static std::string RefreshTaskTime(const std::function<void()>& atMidnight);
  static std::string RefreshTaskTime(base::DateTime from, const std::function<void()>& atMidnight);

 private:
  static std::string TwoChar(int64_t n);
};
