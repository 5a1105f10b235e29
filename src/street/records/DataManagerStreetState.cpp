/*
 * Answers the street's questions from DataManager and ProfileManager, mostly by passing calls
 * straight through. Counters are raised by reading the stored value and writing back the sum.
 * Config is the exception: it keeps a converted copy and rebuilds it only when the stored text
 * differs.
 */
#include "street/records/DataManagerStreetState.h"

#include "engine/Preferences.h"

#include "data/ProfileManager.h"
#include "data/records/DataManager.h"

namespace {
DataManager& Data() { return *DataManager::Instance(); }
StreetInterval Interval(const wire::SpaceInterval& s) { return {s.min, s.max}; }
}  // namespace

std::vector<int32_t> DataManagerStreetState::ShopList() { return Data().ShopList(); }
std::vector<int32_t> DataManagerStreetState::StaffList() { return Data().StaffList(); }
std::vector<int32_t> DataManagerStreetState::AdornmentList() { return Data().AdornmentList(); }
std::vector<int32_t> DataManagerStreetState::DishesList() { return Data().DishesList(); }
int32_t DataManagerStreetState::StreetLevel() { return Data().StreetLevel(); }
int32_t DataManagerStreetState::ReceptionLevel() { return Data().ReceptionLevel(); }

// Searches the stored pairs in order and returns the first match; a stall with no entry counts as
// Clean.
ShopState DataManagerStreetState::GetShopState(std::string_view shopName) {
  for (const auto& [name, state] : Data().ShopNowState())
    if (name == shopName) return state;
  return ShopState::Clean;
}

void DataManagerStreetState::SetShopState(std::string_view shopName, ShopState state) {
  Data().SetShopState(shopName, state);
}

int32_t DataManagerStreetState::CustomerCount() { return Data().CustomerCount(); }

// Both totals are separate read-then-write steps, so the second is written only after the first
// has gone through.
void DataManagerStreetState::AddServedCustomer() {
  Data().SetCustomerCount(Data().CustomerCount() + 1);
  Data().SetTodayCustomerCount(Data().TodayCustomerCount() + 1);
}

void DataManagerStreetState::AddTodayTotalRevenue(int32_t gold) {
  Data().SetTodayTotalRevenue(Data().TodayTotalRevenue() + gold);
}

bool DataManagerStreetState::IsGuide() { return Data().IsGuide(); }
bool DataManagerStreetState::IsFirstLogin() { return Data().IsFirstLogin(); }
bool DataManagerStreetState::IsDirtyBlocked() { return Data().isDirty(); }
void DataManagerStreetState::SetDirtyBlocked(bool blocked) { Data().SetIsDirty(blocked); }
int32_t DataManagerStreetState::redHeartNow() { return Data().redHeartNow(); }
void DataManagerStreetState::SetredHeartNow(int32_t hearts) { Data().SetredHeartNow(hearts); }
int32_t DataManagerStreetState::PromotionCount() { return Data().PromotionCount(); }
void DataManagerStreetState::SetPromotionCount(int32_t count) { Data().SetPromotionCount(count); }
int32_t DataManagerStreetState::FattyCount() { return Data().FattyCount(); }
int32_t DataManagerStreetState::StarCount() { return Data().StarCount(); }
int32_t DataManagerStreetState::TourGuideCount() { return Data().TourGuideCount(); }
// This flag comes from the local profile, unlike the player values around it, which come from
// DataManager.
bool DataManagerStreetState::IsRewardDouble() { return ProfileManager::Instance()->IsRewardDouble(); }

std::optional<int32_t> DataManagerStreetState::StoredTimeReward() {
  auto& profile = *ProfileManager::Instance();
  // The key is tested first so that a reward never stored gives nullopt rather than whatever
  // GetInt returns for a missing key.
  if (!profile.HasKey(ProfileManager::SAVA_TIME_REWARD)) return std::nullopt;
  return profile.GetInt(ProfileManager::SAVA_TIME_REWARD);
}

void DataManagerStreetState::StoreTimeReward(int32_t value) {
  ProfileManager::Instance()->SaveInt(ProfileManager::SAVA_TIME_REWARD, value);
}

std::optional<std::string> DataManagerStreetState::QuitTime() { return ProfileManager::Instance()->QuitTime(); }
void DataManagerStreetState::SetQuitTime(std::string_view text) { ProfileManager::Instance()->SetQuitTime(text); }

const StreetConfig& DataManagerStreetState::Config() {
  // The street asks for its settings many times a second; the stored text is read (and
  // compared) again only after the preference store changed.
  const uint64_t changes = engine::Preferences::Changes();
  // The change counter is the cheap test: while it stands at, say, 7, calls return here without
  // reading any text. The text must also have been read once, as a counter still at 0 would
  // otherwise match the initial value.
  if (mConfigText && changes == mConfigChanges) return mConfig;
  // Remembered before the text is compared, so a change to some other preference (7 to 8) costs
  // one comparison and the next call is quick again.
  mConfigChanges = changes;
  std::string text = ProfileManager::Instance()->GetString(ProfileManager::KEY_CONFIG);
  // An empty optional equals no string, so the first call always goes on to build the settings.
  if (mConfigText == text) return mConfig;
  mConfigText = std::move(text);
  const wire::CommConfigBean bean = Data().GetConfig();
  // The cached object is updated in place, so a reference returned earlier shows the new values
  // after a rebuild. The fields below replace the built-in defaults, including the whole dirt
  // table.
  StreetConfig& config = mConfig;
  config.paidui_number = bean.paidui_number;
  config.xianguang_number = bean.xianguang_number;
  config.remai_config = bean.remai_config;
  config.dirty_number_new = bean.dirty_number_new;
  config.customer_wordJiange = Interval(bean.customer_wordJiange);
  config.worker_wordJiange = Interval(bean.worker_wordJiange);
  config.customer_faceJiange = Interval(bean.customer_faceJiange);
  return config;
}
