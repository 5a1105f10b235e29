#pragma once
// The player state as the street sees it: levels, stall states, counters, a few local
// preferences and the server configuration. The game binds it to the player-state facade;
// tests and benchmarks use StreetMemoryState.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/records/ShopState.h"
#include "street/StreetConfig.h"

class IStreetState {
 public:
  virtual ~IStreetState() = default;

  // Level lists indexed by table type - 1.
  virtual std::vector<int32_t> ShopList() = 0;
  virtual std::vector<int32_t> StaffList() = 0;
  virtual std::vector<int32_t> AdornmentList() = 0;
  virtual std::vector<int32_t> DishesList() = 0;
  virtual int32_t StreetLevel() = 0;
  virtual int32_t ReceptionLevel() = 0;

  // Stall "1".."5"; Clean when the record has no entry.
  virtual ShopState GetShopState(std::string_view shopName) = 0;
  virtual void SetShopState(std::string_view shopName, ShopState state) = 0;

  virtual int32_t CustomerCount() = 0;
  // One served customer: CustomerCount and TodayCustomerCount + 1.
  virtual void AddServedCustomer() = 0;
  virtual void AddTodayTotalRevenue(int32_t gold) = 0;

  virtual bool IsGuide() = 0;
  virtual bool IsFirstLogin() = 0;
  // Set while a promotion's pot is open: no stall gets dirty.
  virtual bool IsDirtyBlocked() = 0;
  virtual void SetDirtyBlocked(bool blocked) = 0;
  // Hearts towards the next promotion, and promotions finished.
  virtual int32_t redHeartNow() = 0;
  virtual void SetredHeartNow(int32_t hearts) = 0;
  virtual int32_t PromotionCount() = 0;
  virtual void SetPromotionCount(int32_t count) = 0;
  virtual int32_t FattyCount() = 0;
  virtual int32_t StarCount() = 0;
  virtual int32_t TourGuideCount() = 0;

  // Local preferences.
  virtual bool IsRewardDouble() = 0;
  virtual std::optional<int32_t> StoredTimeReward() = 0;
  virtual void StoreTimeReward(int32_t value) = 0;
  virtual std::optional<std::string> QuitTime() = 0;
  virtual void SetQuitTime(std::string_view text) = 0;

  // Asked for many times a second (every seat poll): the state's own copy, current as of
  // this call, without a copy made for each caller.
  virtual const StreetConfig& Config() = 0;
};
