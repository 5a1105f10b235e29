/*
 * Implements the street's state interface with plain public fields: getters return them and
 * setters overwrite them, with nothing saved to disk or sent anywhere. A caller can set fields
 * directly before or during a run and read back what the street changed.
 */
#pragma once
// The player state held in memory: a returning player with stall 1 and dish 1 unlocked,
// street level 1 and desk level 1. Tests and benchmarks set the fields they need.

#include <map>

#include "street/IStreetState.h"

class StreetMemoryState : public IStreetState {
 public:
  // Indexed by stall number minus one, so the first entry is stall 1; ShopClick treats level 0 as
  // a stall still to be bought.
  std::vector<int32_t> shops{1, 0, 0, 0, 0};
  std::vector<int32_t> staff{1, 0, 0, 0, 0};
  std::vector<int32_t> adornments{0, 0, 0, 0, 0};
  std::vector<int32_t> dishes{1, 0, 0, 0, 0};
  int32_t streetLevel = 1;
  int32_t receptionLevel = 1;
  // The transparent comparator lets GetShopState search with a string_view without building a
  // string.
  std::map<std::string, ShopState, std::less<>> shopStates;
  int32_t customerCount = 0;
  int32_t todayCustomerCount = 0;
  int32_t todayTotalRevenue = 0;
  bool isGuide = true;
  bool isFirstLogin = false;
  bool dirtyBlocked = false;
  int32_t hearts = 0;
  int32_t promotionCount = 1;
  int32_t fattyCount = 0, starCount = 0, tourGuideCount = 0;
  bool rewardDouble = false;
  // Empty until a reward is stored, which keeps "never stored" apart from a stored 0.
  std::optional<int32_t> timeReward;
  std::optional<std::string> quitTime;
  StreetConfig config;
  // Counts each SetShopState call, including one that writes the state already held.
  int shopStateWrites = 0;

  // The lists are returned as copies, so changing a result doesn't change the state.
  std::vector<int32_t> ShopList() override { return shops; }
  std::vector<int32_t> StaffList() override { return staff; }
  std::vector<int32_t> AdornmentList() override { return adornments; }
  std::vector<int32_t> DishesList() override { return dishes; }
  int32_t StreetLevel() override { return streetLevel; }
  int32_t ReceptionLevel() override { return receptionLevel; }
  ShopState GetShopState(std::string_view name) override;
  void SetShopState(std::string_view name, ShopState state) override;
  int32_t CustomerCount() override { return customerCount; }
  // The running count and today's count rise together, by one per served customer.
  void AddServedCustomer() override {
    ++customerCount;
    ++todayCustomerCount;
  }
  void AddTodayTotalRevenue(int32_t gold) override { todayTotalRevenue += gold; }
  bool IsGuide() override { return isGuide; }
  bool IsFirstLogin() override { return isFirstLogin; }
  bool IsDirtyBlocked() override { return dirtyBlocked; }
  void SetDirtyBlocked(bool blocked) override { dirtyBlocked = blocked; }
  int32_t redHeartNow() override { return hearts; }
  void SetredHeartNow(int32_t value) override { hearts = value; }
  int32_t PromotionCount() override { return promotionCount; }
  void SetPromotionCount(int32_t count) override { promotionCount = count; }
  int32_t FattyCount() override { return fattyCount; }
  int32_t StarCount() override { return starCount; }
  int32_t TourGuideCount() override { return tourGuideCount; }
  bool IsRewardDouble() override { return rewardDouble; }
  std::optional<int32_t> StoredTimeReward() override { return timeReward; }
  void StoreTimeReward(int32_t value) override { timeReward = value; }
  std::optional<std::string> QuitTime() override { return quitTime; }
  void SetQuitTime(std::string_view text) override { quitTime = std::string(text); }
  // Returns the live member, so edits to config show through references handed out earlier.
  const StreetConfig& Config() override { return config; }
};
