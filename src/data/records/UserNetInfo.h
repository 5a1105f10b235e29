/*
 * Holds the player's lasting progress as plain data and lists it for visitors through Map. Default
 * values describe a player with no stored record, and they also stand in for the whole record when
 * a stored text cannot be read. UserNetData keeps the current copy, changes fields through Map by
 * name and sends the complete record each time, so nothing here tracks what changed.
 */
#pragma once
// The main record, kept on the server under the data key "user_info": currencies, levels,
// unlock lists, counters, achievement progress and the withdrawal tiers. The four lists, the
// stall-state map and the tiers are absent in a fresh record; the player state fills them on
// first read.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/DateTime.h"
#include "data/records/ShopState.h"
#include "net/wire/WdConfig.h"

struct UserNetInfo {
  static constexpr std::string_view kName = "UserNetInfo";
  static constexpr std::string_view kKey = "user_info";

  int32_t RvCount = 0;
  int32_t OpenNum = 0;
  // Written with whole seconds, so any finer part is lost in a save and reload.
  base::DateTime LastTime = base::DateTime::MinValue();
  // 64 bits wide, and setting it by name also accepts a 32-bit integer. The reverse holds only for
  // values that fit: 3000000000 given to a 32-bit field is refused and the field stays as it was.
  int64_t Gold = 0;
  bool IsGuide = false;
  int32_t TaskStep = 1;
  int32_t StreetLevel = 1;
  int32_t StreetUpCanGetRewardCount = 0;
  int32_t StreetUpRewardCount = 0;
  int32_t ReceptionLevel = 1;
  // An absent list is written as null, an empty one as [], so the two stay distinct in the text.
  // Setting by name takes a plain vector as well as an optional one.
  std::optional<std::vector<int32_t>> StaffList;
  std::optional<std::vector<int32_t>> AdornmentList;
  std::optional<std::vector<int32_t>> ShopList;
  std::optional<std::vector<int32_t>> DishesList;
  // Written as an object of integers, such as {"1":0,"2":3} for a clean first stall and a second
  // one in state NotUnlocking.
  std::optional<ShopStateMap> ShopNowState;
  int32_t TaskCollectCount = 0;
  int32_t TaskAutoeCount = 0;
  int32_t TaskDoubleCount = 0;
  int32_t TaskCustomerFatCount = 0;
  int32_t TaskCustomerStarCount = 0;
  int32_t TaskCustomerTourGuideCount = 0;
  int32_t CustomerCount = 0;
  int32_t UpgradeDishesCount = 4;
  int32_t UpgradeShopCount = 1;
  int32_t UpgradeStaffCount = 1;
  int32_t signWithdraw = 0;
  int32_t EveryDayAutoMatic = 0;
  bool isWait = true;
  int32_t redHeart = 0;
  int32_t redHeartNow = 0;
  int32_t PromotionCount = 0;
  std::optional<wire::WdConfig> WxdrawConfig;
  std::array<int32_t, 5> AchievementTaskMinValue{20, 100, 5, 5, 5};
  // Holds integers despite its name, starting equal to AchievementTaskMinValue; the flags are in
  // the array below. For these fixed arrays a shorter stored one keeps the default tail: [25,100]
  // is read as 25, 100, 5, 5, 5.
  std::array<int32_t, 5> AchievementTaskIsComplete{20, 100, 5, 5, 5};
  std::array<bool, 5> AchievementTaskIsCompleteState{};
  std::array<int32_t, 5> AchievementTaskMaxValue{60, 300, 80, 50, 50};

  // Self is const when writing and mutable when reading or setting, so one list serves all three.
  // The order here is the order of the written text.
  template <class Self, class Visitor>
  static void Map(Self& self, Visitor& visit) {
    visit("RvCount", self.RvCount);
    visit("OpenNum", self.OpenNum);
    visit("LastTime", self.LastTime);
    visit("Gold", self.Gold);
    visit("IsGuide", self.IsGuide);
    visit("TaskStep", self.TaskStep);
    visit("StreetLevel", self.StreetLevel);
    visit("StreetUpCanGetRewardCount", self.StreetUpCanGetRewardCount);
    visit("StreetUpRewardCount", self.StreetUpRewardCount);
    visit("ReceptionLevel", self.ReceptionLevel);
    visit("StaffList", self.StaffList);
    visit("AdornmentList", self.AdornmentList);
    visit("ShopList", self.ShopList);
    visit("DishesList", self.DishesList);
    visit("ShopNowState", self.ShopNowState);
    visit("TaskCollectCount", self.TaskCollectCount);
    visit("TaskAutoeCount", self.TaskAutoeCount);
    visit("TaskDoubleCount", self.TaskDoubleCount);
    visit("TaskCustomerFatCount", self.TaskCustomerFatCount);
    visit("TaskCustomerStarCount", self.TaskCustomerStarCount);
    visit("TaskCustomerTourGuideCount", self.TaskCustomerTourGuideCount);
    visit("CustomerCount", self.CustomerCount);
    visit("UpgradeDishesCount", self.UpgradeDishesCount);
    visit("UpgradeShopCount", self.UpgradeShopCount);
    visit("UpgradeStaffCount", self.UpgradeStaffCount);
    visit("signWithdraw", self.signWithdraw);
    visit("EveryDayAutoMatic", self.EveryDayAutoMatic);
    visit("isWait", self.isWait);
    visit("redHeart", self.redHeart);
    visit("redHeartNow", self.redHeartNow);
    visit("PromotionCount", self.PromotionCount);
    visit("WxdrawConfig", self.WxdrawConfig);
    visit("AchievementTaskMinValue", self.AchievementTaskMinValue);
    visit("AchievementTaskIsComplete", self.AchievementTaskIsComplete);
    visit("AchievementTaskIsCompleteState", self.AchievementTaskIsCompleteState);
    visit("AchievementTaskMaxValue", self.AchievementTaskMaxValue);
  }

  // Compares every member, so an absent list differs from an empty one.
  bool operator==(const UserNetInfo&) const = default;
};
