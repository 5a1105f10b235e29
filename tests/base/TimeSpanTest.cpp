/*
 * Checks the arithmetic and text form of a span held as a signed 64-bit count of ticks, 10,000 to
 * the millisecond. Spans are built from components, ticks or fractional units, then read back as
 * components, totals or text. Range errors must surface as exceptions, since a wrapped count would
 * look like a valid span. The tests share no state and can run in any order.
 */
#include "base/TimeSpan.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include <gtest/gtest.h>

using base::TimeSpan;

TEST(TimeSpanTest, ComponentsAreSignedAndTruncateTowardZero) {
  struct Case {
    TimeSpan span;
    int days, hours, minutes, seconds, millis;
  };
  // Oversized parts carry upward: 25 h, 61 min, 61 s and 1001 ms become 1 day, 2 h, 2 min, 2 s and
  // 1 ms. With three arguments the first is hours, so 49 h less 30 min is 2 days and 30 min.
  const Case cases[] = {
      {TimeSpan(1, 2, 3, 4, 5), 1, 2, 3, 4, 5},
      {TimeSpan(0, 0, -90, 0), 0, -1, -30, 0, 0},
      {-TimeSpan(2, 23, 59, 59, 999), -2, -23, -59, -59, -999},
      {TimeSpan(0, 25, 61, 61, 1001), 1, 2, 2, 2, 1},
      {TimeSpan(49, -30, 0), 2, 0, 30, 0, 0},
      {TimeSpan::FromTicks(TimeSpan::TicksPerMillisecond - 1), 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.span.ToString());
    EXPECT_EQ(c.span.Days(), c.days);
    EXPECT_EQ(c.span.Hours(), c.hours);
    EXPECT_EQ(c.span.Minutes(), c.minutes);
    EXPECT_EQ(c.span.Seconds(), c.seconds);
    EXPECT_EQ(c.span.Milliseconds(), c.millis);
  }
}

TEST(TimeSpanTest, FractionalUnitsRoundToNearestMillisecond) {
  EXPECT_EQ(TimeSpan::FromSeconds(1.5).Ticks(), 15'000'000);
  EXPECT_EQ(TimeSpan::FromSeconds(0.0004).Ticks(), 0);
  EXPECT_EQ(TimeSpan::FromSeconds(0.0005).Ticks(), 10'000);
  EXPECT_EQ(TimeSpan::FromSeconds(-0.0005).Ticks(), -10'000);
  EXPECT_EQ(TimeSpan::FromDays(1.0 / 3.0).Ticks(), 28'800'000LL * 10'000);  // 8 h, not 7:59:59.9999
  EXPECT_EQ(TimeSpan::FromHours(-1.25), -TimeSpan(0, 1, 15, 0));
  EXPECT_EQ(TimeSpan::FromMinutes(90), TimeSpan(0, 1, 30, 0));
  // Halves go away from zero, not to the even neighbour: 2.5 ms becomes 3 ms, where half-to-even
  // would give 2.
  EXPECT_EQ(TimeSpan::FromMilliseconds(2.5).Ticks(), 30'000);
}

TEST(TimeSpanTest, BadAmountsThrowInsteadOfWrapping) {
  EXPECT_THROW(TimeSpan::FromDays(std::nan("")), std::invalid_argument);
  EXPECT_THROW(TimeSpan::FromDays(1e9), std::overflow_error);
  EXPECT_THROW(TimeSpan::FromSeconds(-std::numeric_limits<double>::infinity()), std::overflow_error);
  EXPECT_THROW(TimeSpan::MaxValue() + TimeSpan(1), std::overflow_error);
  EXPECT_THROW(TimeSpan::MinValue() - TimeSpan(1), std::overflow_error);
  // The lowest 64-bit count has no positive counterpart, so both negation and Duration() must
  // throw.
  EXPECT_THROW(-TimeSpan::MinValue(), std::overflow_error);
  EXPECT_THROW(TimeSpan::MinValue().Duration(), std::overflow_error);
  // The quotient is 10675199 whole days, the most that fit; one more overflows.
  EXPECT_THROW(TimeSpan(INT64_MAX / TimeSpan::TicksPerDay + 1, 0, 0, 0), std::overflow_error);
}

TEST(TimeSpanTest, TotalsAndDuration) {
  const TimeSpan span(1, 12, 0, 0);
  EXPECT_DOUBLE_EQ(span.TotalDays(), 1.5);
  EXPECT_DOUBLE_EQ(span.TotalHours(), 36.0);
  EXPECT_DOUBLE_EQ(span.TotalMinutes(), 2160.0);
  EXPECT_DOUBLE_EQ(span.TotalSeconds(), 129'600.0);
  EXPECT_DOUBLE_EQ(TimeSpan(1234).TotalMilliseconds(), 0.1234);
  EXPECT_EQ((-span).Duration(), span);
  EXPECT_LT(-span, TimeSpan::Zero());
  EXPECT_EQ(span - span, TimeSpan::Zero());
}

TEST(TimeSpanTest, ToStringShowsDaysAndFractionOnlyWhenPresent) {
  EXPECT_EQ(TimeSpan::Zero().ToString(), "00:00:00");
  EXPECT_EQ(TimeSpan(1, 2, 3, 4, 500).ToString(), "1.02:03:04.5000000");
  EXPECT_EQ(TimeSpan::FromSeconds(-30).ToString(), "-00:00:30");
  // The minimum must print its full magnitude even though it cannot be negated first.
  EXPECT_EQ(TimeSpan::MinValue().ToString(), "-10675199.02:48:05.4775808");
}
