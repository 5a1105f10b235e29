#pragma once
// The street's view of the player state over DataManager (server-synced records) and the
// local preferences. Install it with StreetHooks::SetState at start-up.

#include <optional>
#include <string>

#include "street/IStreetState.h"

class DataManagerStreetState : public IStreetState {
 public:
  std::vector<int32_t> ShopList() override;
  std::vector<int32_t> StaffList() override;
  std::vector<int32_t> AdornmentList() override;
  std::vector<int32_t> DishesList() override;
  int32_t StreetLevel() override;
  int32_t ReceptionLevel() override;
  ShopState GetShopState(std::string_view shopName) override;
  void SetShopState(std::string_view shopName, ShopState state) override;
  int32_t CustomerCount() override;
  void AddServedCustomer() override;
  void AddTodayTotalRevenue(int32_t gold) override;
  bool IsGuide() override;
  bool IsFirstLogin() override;
  bool IsDirtyBlocked() override;
  void SetDirtyBlocked(bool blocked) override;
  int32_t redHeartNow() override;
  void SetredHeartNow(int32_t hearts) override;
  int32_t PromotionCount() override;
  void SetPromotionCount(int32_t count) override;
  int32_t FattyCount() override;
  int32_t StarCount() override;
  int32_t TourGuideCount() override;
  bool IsRewardDouble() override;
  std::optional<int32_t> StoredTimeReward() override;
  void StoreTimeReward(int32_t value) override;
  std::optional<std::string> QuitTime() override;
  void SetQuitTime(std::string_view text) override;
  const StreetConfig& Config() override;

 private:
  // The stored configuration is parsed again only when its text changed: the street asks
  // for it many times a second.
  std::optional<std::string> mConfigText;
  uint64_t mConfigChanges = 0;  // the preference store's changes when mConfig was made
  StreetConfig mConfig;
};
