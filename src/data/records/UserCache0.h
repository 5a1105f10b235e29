/*
 * Plain data whose Map hands every field, with its name, to a visitor. The same walk writes the
 * JSON, reads it back and sets one field by name, so a field missing from Map would be neither
 * stored nor settable. The names are also the keys of the stored text, so renaming one loses touch
 * with saved data.
 */
#pragma once
// The day cache, kept in the server's cache table "table0" (reset hour 0): counters that
// start afresh every day and the three daily allowances, which count down.

#include <array>
#include <cstdint>
#include <string_view>

struct UserCache0 {
  static constexpr std::string_view kName = "UserCache0";
  static constexpr std::string_view kTable = "table0";
  static constexpr int32_t kResetHour = 0;

  int32_t TodayRvCount = 0;
  int32_t FattyCount = 0;
  int32_t StarCount = 0;
  int32_t TourGuideCount = 0;
  int32_t TodayCustomerCount = 0;
  // A shorter stored array leaves the remaining flags false; entries past the sixth are ignored.
  std::array<bool, 6> EveryDayTaskIsComplete{};
  int32_t TodayTotalRevenue = 0;
  // These starting values make a default-constructed record a fresh day, which ResetUserCache0
  // relies on.
  int32_t TodayCollectCount = 20;
  int32_t TodayAutomaticServiceCount = 10;
  int32_t TodayRevenueDoubleCount = 10;
  int32_t WithdrawCount = 0;
  int32_t EveryDayAutoMatic = 0;

  template <class Self, class Visitor>
  static void Map(Self& self, Visitor& visit) {
    visit("TodayRvCount", self.TodayRvCount);
    visit("FattyCount", self.FattyCount);
    visit("StarCount", self.StarCount);
    visit("TourGuideCount", self.TourGuideCount);
    visit("TodayCustomerCount", self.TodayCustomerCount);
    visit("EveryDayTaskIsComplete", self.EveryDayTaskIsComplete);
    visit("TodayTotalRevenue", self.TodayTotalRevenue);
    visit("TodayCollectCount", self.TodayCollectCount);
    visit("TodayAutomaticServiceCount", self.TodayAutomaticServiceCount);
    visit("TodayRevenueDoubleCount", self.TodayRevenueDoubleCount);
    visit("WithdrawCount", self.WithdrawCount);
    visit("EveryDayAutoMatic", self.EveryDayAutoMatic);
  }

  bool operator==(const UserCache0&) const = default;
};
