/*
 * Applies the player-state rules that go beyond a plain field read or write: starting values,
 * level limits, unlocks, counters and analytics events. Reads come from the record held by
 * UserNetData, and most changes go back through SaveUserInfo under the field's name. An unlock or
 * upgrade works on a copy of a level list, saves that copy and then raises the matching counter,
 * if there is one. The login answer and the configuration take another path, as text in
 * ProfileManager.
 */
#include "data/records/DataManager.h"

#include <fmt/format.h>

#include "analytics/DotManager.h"
#include "base/JsonNumber.h"
#include "data/AdornmentTableMgr.h"
#include "data/CustomerTableMgr.h"
#include "data/DishesTableMgr.h"
#include "data/MessageTableMgr.h"
#include "data/ProfileManager.h"
#include "data/ShopTableMgr.h"
#include "data/StaffTableMgr.h"
#include "data/records/WdNetData.h"
#include "framework/LogUtils.h"
#include "net/client/CommHttpManager.h"
#include "net/clock/TimeUtils.h"

using LogColor = LogUtils::LogColor;

namespace {

constexpr int kTypeCount = 5;
constexpr int kMaxStreetLevel = 15;
constexpr int kMaxReceptionLevel = 10;
constexpr int kMaxDishLevel = 2;
// A new dish list starts with this many dishes at level 1 and the others at 0.
constexpr int kFreeDishes = 4;

// Types count from 1 and list positions from 0. Without the lower bound, type 0 would pass and the
// callers' type - 1 would index far outside the list.
bool InList(const std::vector<int32_t>& levels, int type) { return type >= 1 && static_cast<size_t>(type) <= levels.size(); }

// Position i stands for type i + 1, so {2, 0, 1} looks up (1, 2) and (3, 1). Locked items and
// levels without a row are left out, so a position in the result does not tell the type.
template <class Row, class Find>
std::vector<const Row*> UnlockedRows(const std::vector<int32_t>& levels, Find find) {
  std::vector<const Row*> rows;
  for (size_t i = 0; i < levels.size(); ++i) {
    if (levels[i] <= 0) continue;
    if (const Row* row = find(static_cast<int>(i) + 1, levels[i])) rows.push_back(row);
  }
  return rows;
}

// A type without a group gives 0, and Upgrade then refuses every level.
size_t GroupSize(const auto* group) { return group ? group->size() : 0; }

}  // namespace

// The text and the member must mean the same field: AddToCounter reads through the member and
// saves under the text.
const DataManager::Counter DataManager::kShopCounter{"UpgradeShopCount", &UserNetInfo::UpgradeShopCount};
const DataManager::Counter DataManager::kStaffCounter{"UpgradeStaffCount", &UserNetInfo::UpgradeStaffCount};
const DataManager::Counter DataManager::kDishesCounter{"UpgradeDishesCount", &UserNetInfo::UpgradeDishesCount};

// ---- special reads -------------------------------------------------------------------------

int32_t DataManager::StreetLevel() {
  // Held by reference, as the corrected level would otherwise be lost with a copy.
  auto& record = UserNetData::Instance()->userNetInfo();
  if (record.StreetLevel == 0) record.StreetLevel = 1;
  return record.StreetLevel;
}

int32_t DataManager::ReceptionLevel() {
  auto& record = UserNetData::Instance()->userNetInfo();
  if (record.ReceptionLevel == 0) record.ReceptionLevel = 1;
  return record.ReceptionLevel;
}

std::vector<int32_t> DataManager::StaffList() {
  // Tests whether the record has a list at all; one that is present is returned as it stands.
  if (auto& list = UserNetData::Instance()->userNetInfo().StaffList) return *list;
  // Type 1 starts unlocked. The return below relies on this save having filled the held record.
  SetStaffList({1, 0, 0, 0, 0});
  return *UserNetData::Instance()->userNetInfo().StaffList;
}

std::vector<int32_t> DataManager::ShopList() {
  if (auto& list = UserNetData::Instance()->userNetInfo().ShopList) return *list;
  SetShopList({1, 0, 0, 0, 0});
  return *UserNetData::Instance()->userNetInfo().ShopList;
}

std::vector<int32_t> DataManager::AdornmentList() {
  if (auto& list = UserNetData::Instance()->userNetInfo().AdornmentList) return *list;
  SetAdornmentList({0, 0, 0, 0, 0});
  return *UserNetData::Instance()->userNetInfo().AdornmentList;
}

std::vector<int32_t> DataManager::DishesList() {
  if (auto& list = UserNetData::Instance()->userNetInfo().DishesList) return *list;
  const int count = DishesTableMgr::Instance()->GetDishedCount();
  // The lower limit of 0 keeps a negative count from becoming a huge size.
  std::vector<int32_t> levels(static_cast<size_t>(std::max(count, 0)), 0);
  // Six dishes give {1, 1, 1, 1, 0, 0}; a table of three gives three ones, as the size is checked
  // too.
  for (size_t i = 0; i < levels.size() && i < kFreeDishes; ++i) levels[i] = 1;
  SetDishesList(levels);
  return *UserNetData::Instance()->userNetInfo().DishesList;
}

ShopStateMap DataManager::ShopNowState() {
  if (auto& map = UserNetData::Instance()->userNetInfo().ShopNowState) return *map;
  ShopStateMap fresh;
  // Stalls are keyed by their number as text, "1" to "5", which is the form SetShopState has to be
  // given.
  for (int stall = 1; stall <= kTypeCount; ++stall) fresh.emplace_back(std::to_string(stall), ShopState::Clean);
  SetShopNowState(fresh);
  return *UserNetData::Instance()->userNetInfo().ShopNowState;
}

wire::WdConfig DataManager::WdConfig() {
  auto& record = UserNetData::Instance()->userNetInfo();
  // Tiers without any money_level count as missing. If the start-up tiers are empty too, the next
  // read copies them again, so tiers that arrive later are still picked up.
  if (!record.WxdrawConfig || record.WxdrawConfig->money_level.empty()) {
    record.WxdrawConfig = WdNetData::MInstance()->mWdConfig;
  }
  return *record.WxdrawConfig;
}

// ---- in-memory values ------------------------------------------------------------------------

void DataManager::SetGetLoginDyas(int32_t value) {
  getLoginDyas = value;
  DotManager::Instance()->userSet("total_logindays", value);
}

const std::string& DataManager::Organic() {
  // Static because the method returns a reference, which must not point to a temporary.
  static const std::string kOrganic = "Organic";
  return mOrganic.empty() ? kOrganic : mOrganic;
}

void DataManager::SetCallBackCount(int32_t value) {
  mCallBackCount = value;
  // The member starts at 2 and callers bring it down. Every call with 0 or less runs both steps
  // below, so repeating such a call repeats them.
  if (value > 0) return;
  CommHttpManager::Instance()->updateUserInfo();
  DotManager::Instance()->Login(std::to_string(UserInfo().ID));
}

void DataManager::SetOpenNum(int32_t value) {
  UserNetData::Instance()->SaveUserInfo("OpenNum", value);
  DotManager::Instance()->userSet("total_logintimes", value);
}

const wire::CommLoginResponse& DataManager::UserInfo() {
  if (userInfo) return *userInfo;
  wire::CommLoginResponse stored;
  const std::string text = ProfileManager::Instance()->GetString(KEY_COMM_USER_INFO);
  if (!text.empty()) {
    if (auto error = wire::FromText(text, stored); !error.empty()) {
      LogUtils::LogError("DataManager", "stored login answer unreadable:", error);
      // Starts again from a default, so that nothing of a half-read answer is kept.
      stored = wire::CommLoginResponse{};
    }
  }
  // Even a default is kept, so the stored text is not read again in this instance's life.
  userInfo = stored;
  return *userInfo;
}

// Memory keeps the whole answer, while the stored copy loses three fields; after a restart
// UserInfo lacks them until a new answer is set. A balance already taken by CurMoney is not
// changed here.
void DataManager::SetUserInfo(const wire::CommLoginResponse& value) {
  userInfo = value;
  wire::CommLoginResponse kept = value;
  // The session's secrets live in memory only.
  kept.session_token.reset();
  kept.sign_key.reset();
  kept.device_secret.reset();
  ProfileManager::Instance()->SaveString(KEY_COMM_USER_INFO, wire::ToText(kept));
}

base::Decimal DataManager::CurMoney() {
  // The first read fixes the balance; from then on only SetCurMoney changes it.
  if (!curMoney) curMoney = UserInfo().money;
  return *curMoney;
}

void DataManager::SetCurMoney(const base::Decimal& value) {
  curMoney = value;
  DotManager::Instance()->userSet("user_dollar_number", base::JsonDecimal(value));
}

// ---- unlock and upgrade ------------------------------------------------------------------------

void DataManager::AddToCounter(const Counter* counter) {
  if (!counter) return;
  const int32_t current = UserNetData::Instance()->userNetInfo().*(counter->field);
  UserNetData::Instance()->SaveUserInfo(counter->name, current + 1);
}

// The list comes by value, so the record changes only through the save. A type outside the list
// gets it back unchanged, with nothing saved or counted.
std::vector<int32_t> DataManager::Unlock(std::vector<int32_t> levels, int type, const char* listField,
                                         const Counter* counter) {
  if (!InList(levels, type)) return levels;
  levels[static_cast<size_t>(type - 1)] = 1;
  UserNetData::Instance()->SaveUserInfo(listField, levels);
  AddToCounter(counter);
  return levels;
}

// Returns true only when the level was raised and saved. With maxLevel 10, level 9 becomes 10 and
// level 10 is refused, leaving list and counter alone.
bool DataManager::Upgrade(std::vector<int32_t> levels, int type, size_t maxLevel, const char* listField,
                          const Counter* counter) {
  if (!InList(levels, type)) return false;
  // A reference into the local list, so that the raised level is part of what is saved.
  int32_t& level = levels[static_cast<size_t>(type - 1)];
  if (level < 0 || static_cast<size_t>(level) >= maxLevel) return false;
  ++level;
  UserNetData::Instance()->SaveUserInfo(listField, levels);
  AddToCounter(counter);
  return true;
}

std::vector<int32_t> DataManager::UnlockShop(int type) { return Unlock(ShopList(), type, "ShopList", &kShopCounter); }
// The number of rows in the type's group is the top level, so the table sets the limit.
bool DataManager::UpgradeShop(int type) {
  return Upgrade(ShopList(), type, GroupSize(ShopTableMgr::Instance()->GetSList(type)), "ShopList", &kShopCounter);
}
std::vector<int32_t> DataManager::UnlockStaff(int type) {
  return Unlock(StaffList(), type, "StaffList", &kStaffCounter);
}
bool DataManager::UpgradeStaff(int type) {
  return Upgrade(StaffList(), type, GroupSize(StaffTableMgr::Instance()->GetSList(type)), "StaffList",
                 &kStaffCounter);
}
// Ornaments have no counter, hence the null here and in the upgrade.
std::vector<int32_t> DataManager::UnlockAdornment(int type) {
  return Unlock(AdornmentList(), type, "AdornmentList", nullptr);
}
bool DataManager::UpgradeAdornment(int type) {
  return Upgrade(AdornmentList(), type, GroupSize(AdornmentTableMgr::Instance()->GetAList(type)), "AdornmentList",
                 nullptr);
}
std::vector<int32_t> DataManager::UnlockDishes(int type) {
  return Unlock(DishesList(), type, "DishesList", &kDishesCounter);
}
// Dishes use a fixed limit instead of a table group: a dish at level 1 can go up once.
bool DataManager::UpgradeDishes(int type) {
  return Upgrade(DishesList(), type, kMaxDishLevel, "DishesList", &kDishesCounter);
}

bool DataManager::UpgradeStreet() {
  // Read through StreetLevel, so a stored 0 counts as 1 and the first upgrade saves 2.
  const int32_t level = StreetLevel();
  if (level >= kMaxStreetLevel) return false;
  SetStreetLevel(level + 1);
  return true;
}

bool DataManager::UpgradeReception() {
  const int32_t level = ReceptionLevel();
  if (level >= kMaxReceptionLevel) return false;
  SetReceptionLevel(level + 1);
  return true;
}

void DataManager::SetShopState(std::string_view shopName, ShopState state) {
  ShopStateMap map = ShopNowState();
  auto it = std::find_if(map.begin(), map.end(), [&](const auto& entry) { return entry.first == shopName; });
  if (it == map.end()) return;
  // The entry is removed and added again at the end, so order changes: setting "2" in 1, 2, 3
  // gives 1, 3, 2. An unknown name has already returned without a save.
  map.erase(it);
  map.emplace_back(std::string(shopName), state);
  SetShopNowState(map);
}

// Gives at most one row per stall, that of its present level.
std::vector<const ShopTable*> DataManager::GetUnlockShopList() {
  return UnlockedRows<ShopTable>(ShopList(), [](int t, int l) { return ShopTableMgr::Instance()->FindByTypeAndLevel(t, l); });
}
std::vector<const StaffTable*> DataManager::GetUnlockStaffList() {
  return UnlockedRows<StaffTable>(StaffList(), [](int t, int l) { return StaffTableMgr::Instance()->FindByTypeAndLevel(t, l); });
}
std::vector<const AdornmentTable*> DataManager::GetUnlockAdornmentList() {
  return UnlockedRows<AdornmentTable>(AdornmentList(),
                                      [](int t, int l) { return AdornmentTableMgr::Instance()->FindByTypeAndLevel(t, l); });
}
std::vector<const DishesTable*> DataManager::GetUnlockDishesList() {
  return UnlockedRows<DishesTable>(DishesList(), [](int t, int l) { return DishesTableMgr::Instance()->FindByTypeAndLevel(t, l); });
}

// ---- forwarded lookups -------------------------------------------------------------------------

const CustomerTable* DataManager::GetNormalCustomer() { return CustomerTableMgr::Instance()->FindCustomer(); }
const CustomerTable* DataManager::GetSpecialCustomer(int id) { return CustomerTableMgr::Instance()->FindSpecialCustomer(id); }
const CustomerTable* DataManager::GetNewCustomer() { return CustomerTableMgr::Instance()->FindNewCustomer(); }
const CustomerTable* DataManager::GetFreeNewCustomer() { return CustomerTableMgr::Instance()->FindFreeNewCustomer(); }
const MessageTable* DataManager::GetCustomerMsg() { return MessageTableMgr::Instance()->FindCustomerMsg(); }
const MessageTable* DataManager::GetStaffMsg() { return MessageTableMgr::Instance()->FindStaffMsg(); }
const MessageTable* DataManager::GetDirtyMsg() { return MessageTableMgr::Instance()->FindDirtyMsg(); }

// ---- configuration -------------------------------------------------------------------------------

void DataManager::SaveConfig(const std::string& json) { ProfileManager::Instance()->SaveString(ProfileManager::KEY_CONFIG, json); }

// Reads and parses the stored text on each call, unlike UserInfo; missing or unreadable text gives
// a default configuration.
wire::CommConfigBean DataManager::GetConfig() {
  wire::CommConfigBean config;
  const std::string text = ProfileManager::Instance()->GetString(ProfileManager::KEY_CONFIG);
  if (text.empty()) return config;
  if (auto error = wire::FromText(text, config); !error.empty()) {
    LogUtils::LogError("DataManager", "stored configuration unreadable:", error);
    return wire::CommConfigBean{};
  }
  return config;
}

// ---- counters with analytics ---------------------------------------------------------------------

void DataManager::AddRvCount() {
  const int32_t count = RvCount() + 1;
  SetRvCount(count);
  // True at 5, 10, 15, 20, 25 and 30. The first event also goes out at 3, the second does not.
  const bool fiveStep = count > 0 && count % 5 == 0 && count <= 30;
  if (count == 3 || fiveStep) DotManager::Instance()->sendEvent(fmt::format("adRVshow_over{0}", count), DottingType::None);
  // The day number is -1 until SetStartDot runs, so nothing is sent here before a login was
  // handled.
  if (getLoginDyas == 0 && fiveStep) DotManager::Instance()->sendEvent(fmt::format("DNU_RV_over{0}", count), DottingType::None);
}

void DataManager::SetStartDot(const wire::CommLoginResponse& login) {
  // Must come before SetLastTime below, which overwrites the record's previous login time;
  // GetLastTime answers this kept value for the run.
  mGetLastTime = LastTime();
  const base::DateTime loginAt = TimeUtils::ToDateTime(static_cast<int32_t>(login.login_at));
  const base::DateTime createdAt = TimeUtils::ToDateTime(static_cast<int32_t>(login.created_at));
  SetLastTime(loginAt);
  SetGetLoginDyas(loginAt.DayOfYear() - createdAt.DayOfYear());
  LogUtils::Log(LogColor::Blue, "TimeInfo GetLoginDyas", getLoginDyas);

  auto* profile = ProfileManager::Instance();
  // The locally stored flag keeps the event to one sending, however often the player logs in that
  // day.
  if (profile->GetInt(KEY_TWO_OPEN) == 0 && getLoginDyas == 1) {
    profile->SaveInt(KEY_TWO_OPEN, 1);
    LogUtils::Log(LogColor::Blue, "TimeInfo day2open");
    DotManager::Instance()->sendEvent("day2open", DottingType::None);
  }
  LogUtils::Log(LogColor::Blue, "TimeInfo login_at", loginAt.ToString());
  LogUtils::Log(LogColor::Blue, "TimeInfo created_at", createdAt.ToString());
  LogUtils::Log(LogColor::Blue, "TimeInfo lastLoginTime", mGetLastTime.ToString());
  DotManager::Instance()->userSet("last_login_new", loginAt.ToString());

  const int32_t opens = OpenNum() + 1;
  SetOpenNum(opens);
  // The count grows by one per call, so each event goes out as it reaches exactly 3 or 5.
  if (opens == 3 || opens == 5) DotManager::Instance()->sendEvent(fmt::format("sessions_{0}", opens), DottingType::Af);
}
