// Server days, cache reset boundaries, money units and answer envelopes.
#include <gtest/gtest.h>

#include <limits>

#include "app/ApiReply.h"
#include "app/MoneyUnits.h"
#include "app/ServerDay.h"
#include "net/wire/UserDataGetResponse.h"

namespace {

// 2025-12-23 00:00:00 in UTC+8.
constexpr std::int64_t kMidnight = 1766419200;

TEST(ServerDay, NextResetIsTheFirstResetHourAfterTheWrite) {
  server::ServerDay days(480);
  struct Case {
    std::int64_t written;
    int hour;
    std::int64_t reset;
  };
  const Case cases[] = {
      {kMidnight, 0, kMidnight + 86400},                       // written at the boundary itself
      {kMidnight - 1, 0, kMidnight},                           // one second before midnight
      {kMidnight + 10 * 3600, 0, kMidnight + 86400},
      {kMidnight + 2 * 3600, 3, kMidnight + 3 * 3600},         // before today's 03:00
      {kMidnight + 4 * 3600, 3, kMidnight + 86400 + 3 * 3600}, // after it
      {kMidnight + 22 * 3600, 21, kMidnight + 86400 + 21 * 3600},
  };
  for (const auto& c : cases) EXPECT_EQ(days.NextReset(c.written, c.hour), c.reset) << c.written << " h" << c.hour;
}

TEST(ServerDay, DaysTurnAtLocalMidnight) {
  server::ServerDay shanghai(480);
  EXPECT_EQ(shanghai.DayOf(kMidnight) - shanghai.DayOf(kMidnight - 1), 1);
  EXPECT_EQ(shanghai.DayOf(kMidnight + 86399), shanghai.DayOf(kMidnight));
  server::ServerDay utc(0);
  EXPECT_EQ(utc.DayOf(0), 0);
  EXPECT_EQ(utc.DayOf(-1), -1);
}

TEST(MoneyUnits, ConvertsExactYuanAndRefusesTheRest) {
  struct Case {
    const char* yuan;
    std::optional<std::int64_t> units;
  };
  const Case cases[] = {
      {"0.30", 3000}, {"0.3", 3000}, {"1", 10000}, {"1.2345", 12345}, {"0.00010", 1}, {"0", 0}, {"-0.00", 0},
      {"1000", 10000000},                // the limit itself
      {"1000.0001", std::nullopt},       // past it
      {"-0.3", std::nullopt},            // negative
      {"0.00001", std::nullopt},         // finer than one unit
      {"79228162514264337593543950335", std::nullopt},
  };
  for (const auto& c : cases) {
    auto yuan = base::Decimal::TryParse(c.yuan);
    ASSERT_TRUE(yuan) << c.yuan;
    EXPECT_EQ(server::MoneyUnits::FromDecimal(*yuan, 10000000), c.units) << c.yuan;
  }
}

TEST(MoneyUnits, WritesBalancesWithAtLeastTwoDecimals) {
  struct Case {
    std::int64_t units;
    const char* yuan;
  };
  const Case cases[] = {{0, "0.00"}, {3000, "0.30"}, {12345, "1.2345"}, {10000, "1.00"}, {-2500, "-0.25"}};
  for (const auto& c : cases) EXPECT_EQ(server::MoneyUnits::ToDecimal(c.units).ToString(), c.yuan) << c.units;
}

// Every answer's envelope is written without a tree of its own: the bytes are those of the
// wire's writer for successes, refusals and messages that need escaping.
TEST(ReplyText, WritesTheWiresEnvelopeText) {
  wire::UserDataGetResponse saved;
  saved.user_id = 41;
  saved.app_id = 10021;
  saved.data.push_back({std::string("user_info"), std::string(R"({"Gold":12,"Name":"\u6587 \"x\""})")});
  const wire::Json nested = {{"list", {1, -2, "three", nullptr, true}}, {"empty", wire::Json::object()}};
  for (const wire::BaseModel& model : {
           server::Reply(saved),
           server::Reply(wire::UserDataGetResponse{}),
           server::Refuse(server::ApiError::SessionInvalid),
           wire::BaseModel{0, "", wire::Json::array()},
           wire::BaseModel{std::numeric_limits<std::int32_t>::min(), "q\"b\\n\n\x01\x7f\xe6\x96\x87", nested},
       }) {
    EXPECT_EQ(server::ReplyText(model), wire::ToText(model));
  }
}

}  // namespace
