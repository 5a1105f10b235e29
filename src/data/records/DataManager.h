#pragma once
// The one place through which gameplay reads and changes the player's state. Most
// properties are views on the server-synced records: reading returns the record's field,
// writing stores the field by name and sends the whole record at once (UserNetData). A few
// values live in memory for the run (cash balance, login-derived numbers, flags); the login
// answer and the server configuration are cached in local preferences. It also owns the
// unlock and upgrade rules and forwards the random customer and speech-bubble lookups.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/DateTime.h"
#include "base/Decimal.h"
#include "data/AdornmentTable.h"
#include "data/CustomerTable.h"
#include "data/DishesTable.h"
#include "data/MessageTable.h"
#include "data/ShopTable.h"
#include "data/StaffTable.h"
#include "data/records/UserNetData.h"
#include "framework/Singleton.h"
#include "net/wire/CommConfigBean.h"
#include "net/wire/CommLoginResponse.h"
#include "net/wire/WdConfig.h"

// A property on a field of the main record ("user_info") or of the day cache ("table0"):
// Name() reads the field, SetName(value) writes it by name and sends the record.
#define SNACK_INFO_PROPERTY(Type, Name, Field)                             \
  Type Name() { return UserNetData::Instance()->userNetInfo().Field; }     \
  void Set##Name(const Type& value) { UserNetData::Instance()->SaveUserInfo(#Field, value); }
#define SNACK_CACHE0_PROPERTY(Type, Name, Field)                           \
  Type Name() { return UserNetData::Instance()->userCache0().Field; }      \
  void Set##Name(const Type& value) { UserNetData::Instance()->SaveUserCache0(#Field, value); }

class DataManager : public Common::Singleton<DataManager> {
 public:
  static constexpr std::string_view KEY_TWO_OPEN = "key_two_open";
  static constexpr std::string_view KEY_COMM_USER_INFO = "key_comm_http_user_info";

  using IntArray5 = std::array<int32_t, 5>;
  using BoolArray5 = std::array<bool, 5>;
  using BoolArray6 = std::array<bool, 6>;

  DataManager() = default;

  // ---- main record ----
  SNACK_INFO_PROPERTY(int32_t, RvCount, RvCount)
  SNACK_INFO_PROPERTY(int64_t, Gold, Gold)
  SNACK_INFO_PROPERTY(bool, IsGuide, IsGuide)
  SNACK_INFO_PROPERTY(int32_t, TaskStep, TaskStep)
  SNACK_INFO_PROPERTY(int32_t, TaskCollectCount, TaskCollectCount)
  SNACK_INFO_PROPERTY(int32_t, TaskAutoeCount, TaskAutoeCount)
  SNACK_INFO_PROPERTY(int32_t, TaskDoubleCount, TaskDoubleCount)
  SNACK_INFO_PROPERTY(int32_t, TaskCustomerFatCount, TaskCustomerFatCount)
  SNACK_INFO_PROPERTY(int32_t, TaskCustomerStarCount, TaskCustomerStarCount)
  SNACK_INFO_PROPERTY(int32_t, TaskCustomerTourGuideCount, TaskCustomerTourGuideCount)
  SNACK_INFO_PROPERTY(int32_t, CustomerCount, CustomerCount)
  SNACK_INFO_PROPERTY(int32_t, UpgradeDishesCount, UpgradeDishesCount)
  SNACK_INFO_PROPERTY(int32_t, UpgradeShopCount, UpgradeShopCount)
  SNACK_INFO_PROPERTY(int32_t, UpgradeStaffCount, UpgradeStaffCount)
  SNACK_INFO_PROPERTY(int32_t, redHeart, redHeart)
  SNACK_INFO_PROPERTY(int32_t, redHeartNow, redHeartNow)
  SNACK_INFO_PROPERTY(int32_t, PromotionCount, PromotionCount)
  SNACK_INFO_PROPERTY(int32_t, SignWithdrawGear, signWithdraw)
  SNACK_INFO_PROPERTY(int32_t, GetStreetUpRewardCount, StreetUpRewardCount)
  SNACK_INFO_PROPERTY(int32_t, GetStreetUpCanGetRewardCount, StreetUpCanGetRewardCount)
  SNACK_INFO_PROPERTY(IntArray5, AchievementTaskIsComplete, AchievementTaskIsComplete)
  SNACK_INFO_PROPERTY(IntArray5, AchievementTaskMaxValue, AchievementTaskMaxValue)
  SNACK_INFO_PROPERTY(IntArray5, AchievementTaskMinValue, AchievementTaskMinValue)
  SNACK_INFO_PROPERTY(BoolArray5, AchievementTaskIsCompleteState, AchievementTaskIsCompleteState)

  // A stored 0 reads as 1 (fixed in the held record, not sent).
  int32_t StreetLevel();
  void SetStreetLevel(int32_t value) { UserNetData::Instance()->SaveUserInfo("StreetLevel", value); }
  int32_t ReceptionLevel();
  void SetReceptionLevel(int32_t value) { UserNetData::Instance()->SaveUserInfo("ReceptionLevel", value); }

  // Lists created (and sent) on first read when the record has none.
  std::vector<int32_t> StaffList();
  void SetStaffList(const std::vector<int32_t>& value) { UserNetData::Instance()->SaveUserInfo("StaffList", value); }
  std::vector<int32_t> AdornmentList();
  void SetAdornmentList(const std::vector<int32_t>& value) { UserNetData::Instance()->SaveUserInfo("AdornmentList", value); }
  std::vector<int32_t> ShopList();
  void SetShopList(const std::vector<int32_t>& value) { UserNetData::Instance()->SaveUserInfo("ShopList", value); }
  std::vector<int32_t> DishesList();
  void SetDishesList(const std::vector<int32_t>& value) { UserNetData::Instance()->SaveUserInfo("DishesList", value); }
  ShopStateMap ShopNowState();
  void SetShopNowState(const ShopStateMap& value) { UserNetData::Instance()->SaveUserInfo("ShopNowState", value); }
  // The record's tiers; before it has any, the tiers received at start-up (not sent).
  wire::WdConfig WdConfig();
  void SetWdConfig(const wire::WdConfig& value) { UserNetData::Instance()->SaveUserInfo("WxdrawConfig", value); }

  // ---- day cache ----
  SNACK_CACHE0_PROPERTY(int32_t, TodayRvCount, TodayRvCount)
  SNACK_CACHE0_PROPERTY(int32_t, TodayAutoMatic, EveryDayAutoMatic)
  SNACK_CACHE0_PROPERTY(BoolArray6, EveryDayTaskIsComplete, EveryDayTaskIsComplete)
  SNACK_CACHE0_PROPERTY(int32_t, TodayCustomerCount, TodayCustomerCount)
  SNACK_CACHE0_PROPERTY(int32_t, TodayTotalRevenue, TodayTotalRevenue)
  SNACK_CACHE0_PROPERTY(int32_t, FattyCount, FattyCount)
  SNACK_CACHE0_PROPERTY(int32_t, StarCount, StarCount)
  SNACK_CACHE0_PROPERTY(int32_t, TourGuideCount, TourGuideCount)
  SNACK_CACHE0_PROPERTY(int32_t, TodayCollectCount, TodayCollectCount)
  SNACK_CACHE0_PROPERTY(int32_t, TodayAutomaticServiceCount, TodayAutomaticServiceCount)
  SNACK_CACHE0_PROPERTY(int32_t, TodayRevenueDoubleCount, TodayRevenueDoubleCount)
  SNACK_CACHE0_PROPERTY(int32_t, WithdrawCount, WithdrawCount)

  // ---- in memory ----
  bool IsFirstLogin() const { return isFirstLogin; }
  void SetIsFirstLogin(bool value) { isFirstLogin = value; }
  bool isDirty() const { return isdirty; }
  void SetIsDirty(bool value) { isdirty = value; }
  base::DateTime GetLastTime() const { return mGetLastTime; }
  int32_t GetLoginDyas() const { return getLoginDyas; }
  void SetGetLoginDyas(int32_t value);
  const std::string& Organic();
  void SetOrganic(std::string value) { mOrganic = std::move(value); }
  int32_t CallBackCount() const { return mCallBackCount; }
  void SetCallBackCount(int32_t value);

  // The login answer: cached, else the stored copy, else a default (is_black 1). The stored
  // copy leaves out the session token, which lives for the run only.
  const wire::CommLoginResponse& UserInfo();
  void SetUserInfo(const wire::CommLoginResponse& value);
  // The cash balance: the login answer's until a server answer sets it.
  base::Decimal CurMoney();
  // The balance CurMoney would answer, without fixing it from the login answer: for readers
  // (analytics) that must not change when the balance is first taken.
  base::Decimal PeekCurMoney() { return curMoney ? *curMoney : UserInfo().money; }
  void SetCurMoney(const base::Decimal& value);

  // ---- rules ----
  std::vector<int32_t> UnlockShop(int type);
  bool UpgradeShop(int type);
  std::vector<int32_t> UnlockStaff(int type);
  bool UpgradeStaff(int type);
  std::vector<int32_t> UnlockAdornment(int type);
  bool UpgradeAdornment(int type);
  std::vector<int32_t> UnlockDishes(int type);
  bool UpgradeDishes(int type);
  bool UpgradeStreet();
  bool UpgradeReception();
  void SetShopState(std::string_view shopName, ShopState state);

  std::vector<const ShopTable*> GetUnlockShopList();
  std::vector<const StaffTable*> GetUnlockStaffList();
  std::vector<const AdornmentTable*> GetUnlockAdornmentList();
  std::vector<const DishesTable*> GetUnlockDishesList();

  const CustomerTable* GetNormalCustomer();
  const CustomerTable* GetSpecialCustomer(int id);
  const CustomerTable* GetNewCustomer();
  const CustomerTable* GetFreeNewCustomer();
  const MessageTable* GetCustomerMsg();
  const MessageTable* GetStaffMsg();
  const MessageTable* GetDirtyMsg();

  void SaveConfig(const std::string& json);
  wire::CommConfigBean GetConfig();

  void AddRvCount();
  void SetStartDot(const wire::CommLoginResponse& login);

 private:
  int32_t OpenNum() { return UserNetData::Instance()->userNetInfo().OpenNum; }
  void SetOpenNum(int32_t value);
  base::DateTime LastTime() { return UserNetData::Instance()->userNetInfo().LastTime; }
  void SetLastTime(base::DateTime value) { UserNetData::Instance()->SaveUserInfo("LastTime", value); }

  // A main-record counter raised by unlocks and upgrades.
  struct Counter {
    const char* name;
    int32_t UserNetInfo::*field;
  };
  static const Counter kShopCounter;
  static const Counter kStaffCounter;
  static const Counter kDishesCounter;
  // Unlock / upgrade on one level list, then raise `counter` (when there is one).
  std::vector<int32_t> Unlock(std::vector<int32_t> levels, int type, const char* listField, const Counter* counter);
  bool Upgrade(std::vector<int32_t> levels, int type, size_t maxLevel, const char* listField, const Counter* counter);
  static void AddToCounter(const Counter* counter);

  bool isFirstLogin = false;
  base::DateTime mGetLastTime = base::DateTime::MinValue();
  std::optional<wire::CommLoginResponse> userInfo;
  int32_t getLoginDyas = -1;
  std::optional<base::Decimal> curMoney;  // none: not yet taken from the login answer
  std::string mOrganic;
  int32_t mCallBackCount = 2;
  bool isdirty = false;
};

#undef SNACK_INFO_PROPERTY
#undef SNACK_CACHE0_PROPERTY
