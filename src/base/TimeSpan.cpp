/*
 * Does the checked arithmetic and text output for a signed 64-bit count of 100-nanosecond ticks.
 * Fractional amounts go through FromUnits, which rounds in double and checks the range before
 * converting; whole parts and sums stay in integers and go through overflow builtins. Out-of-range
 * results throw before a TimeSpan is built from them.
 */
#include "base/TimeSpan.h"

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <stdexcept>

#include <fmt/format.h>

namespace base {
namespace {

constexpr double kMillisPerSecond = 1000.0;
constexpr double kMillisPerMinute = 60 * kMillisPerSecond;
constexpr double kMillisPerHour = 60 * kMillisPerMinute;
constexpr double kMillisPerDay = 24 * kMillisPerHour;

// Rounds value * millisPerUnit to whole milliseconds, halves away from zero, and checks that
// the result still fits the tick range before any integer conversion happens.
TimeSpan FromUnits(double value, double millisPerUnit) {
  // NaN needs its own test first, because the negated range check below would report it as an
  // overflow.
  if (std::isnan(value)) throw std::invalid_argument("TimeSpan: the amount is not a number");
  // The cast below truncates toward zero, so shifting by half a unit away from zero makes it
  // round. For example, 2.5 ms becomes 3.0 and gives 3, while -2.4 becomes -2.9 and gives -2.
  const double millis = value * millisPerUnit + (value >= 0 ? 0.5 : -0.5);
  constexpr double kLimit = static_cast<double>(INT64_MAX / TimeSpan::TicksPerMillisecond);
  // Infinity fails this test too. The strict bounds keep the later multiplication by 10,000 inside
  // int64.
  if (!(millis > -kLimit && millis < kLimit)) throw std::overflow_error("TimeSpan: the amount is too large");
  return TimeSpan(static_cast<int64_t>(millis) * TimeSpan::TicksPerMillisecond);
}

int64_t CheckedAdd(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) throw std::overflow_error("TimeSpan: the result is too large");
  return sum;
}

int64_t CheckedMul(int64_t a, int64_t b) {
  int64_t product = 0;
  if (__builtin_mul_overflow(a, b, &product)) throw std::overflow_error("TimeSpan: the result is too large");
  return product;
}

}  // namespace

TimeSpan::TimeSpan(int64_t days, int64_t hours, int64_t minutes, int64_t seconds, int64_t milliseconds) {
  // Each product and running sum is checked, so parts of opposite sign can throw midway even when
  // their final total would fit.
  int64_t total = CheckedMul(days, TicksPerDay);
  total = CheckedAdd(total, CheckedMul(hours, TicksPerHour));
  total = CheckedAdd(total, CheckedMul(minutes, TicksPerMinute));
  total = CheckedAdd(total, CheckedMul(seconds, TicksPerSecond));
  ticks_ = CheckedAdd(total, CheckedMul(milliseconds, TicksPerMillisecond));
}

TimeSpan TimeSpan::FromDays(double days) { return FromUnits(days, kMillisPerDay); }
TimeSpan TimeSpan::FromHours(double hours) { return FromUnits(hours, kMillisPerHour); }
TimeSpan TimeSpan::FromMinutes(double minutes) { return FromUnits(minutes, kMillisPerMinute); }
TimeSpan TimeSpan::FromSeconds(double seconds) { return FromUnits(seconds, kMillisPerSecond); }
TimeSpan TimeSpan::FromMilliseconds(double milliseconds) { return FromUnits(milliseconds, 1.0); }

TimeSpan TimeSpan::Duration() const { return ticks_ < 0 ? -*this : *this; }

TimeSpan TimeSpan::operator-() const {
  if (ticks_ == INT64_MIN) throw std::overflow_error("TimeSpan: the negation of the minimum is too large");
  return TimeSpan(-ticks_);
}

TimeSpan TimeSpan::operator+(TimeSpan other) const { return TimeSpan(CheckedAdd(ticks_, other.ticks_)); }

TimeSpan TimeSpan::operator-(TimeSpan other) const {
  int64_t difference = 0;
  // Subtracts directly instead of adding the negation: Zero() - MinValue() overflows, but -1 tick
  // - MinValue() is exactly MaxValue(), and negating first would throw there.
  if (__builtin_sub_overflow(ticks_, other.ticks_, &difference)) {
    throw std::overflow_error("TimeSpan: the result is too large");
  }
  return TimeSpan(difference);
}

std::string TimeSpan::ToString() const {
  // Work on the unsigned magnitude so MinValue() prints instead of overflowing.
  const uint64_t magnitude = ticks_ < 0 ? 0 - static_cast<uint64_t>(ticks_) : static_cast<uint64_t>(ticks_);
  // For 937,845,000,000 ticks this gives 1 day, 26 % 24 = 2 hours, 3 minutes, 4 seconds and a
  // fraction of 5,000,000, printed as 1.02:03:04.5000000.
  const uint64_t days = magnitude / TicksPerDay;
  const uint64_t hours = magnitude / TicksPerHour % 24;
  const uint64_t minutes = magnitude / TicksPerMinute % 60;
  const uint64_t seconds = magnitude / TicksPerSecond % 60;
  const uint64_t fraction = magnitude % TicksPerSecond;
  std::string text = ticks_ < 0 ? "-" : "";
  if (days != 0) text += fmt::format("{}.", days);
  text += fmt::format("{:02}:{:02}:{:02}", hours, minutes, seconds);
  if (fraction != 0) text += fmt::format(".{:07}", fraction);
  return text;
}

std::ostream& operator<<(std::ostream& out, TimeSpan value) { return out << value.ToString(); }

}  // namespace base
