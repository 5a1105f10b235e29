/*
 * Reads and writes the game's settings and counters in the shared preference store. The named
 * properties go through the typed helpers, which turn booleans into integers and 64-bit numbers
 * into text before they reach the store. No value is cached here, so a getter asks the store again
 * on each call. Clamping happens in some setters, not in the getters.
 */
#include "data/ProfileManager.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "data/KeyName.h"
#include "engine/Preferences.h"

namespace {

engine::Preferences& Store() { return engine::Preferences::Shared(); }

}  // namespace

bool ProfileManager::HasKey(std::string_view key) { return Store().HasKey(key); }
void ProfileManager::DeleteKey(std::string_view key) { Store().DeleteKey(key); }
void ProfileManager::DeleteAll() { Store().DeleteAll(); }

bool ProfileManager::SaveInt(std::string_view key, int32_t value) {
  return Store().SetInt(key, value);
}
int32_t ProfileManager::GetInt(std::string_view key, int32_t defaultValue) {
  return Store().GetInt(key, defaultValue);
}
bool ProfileManager::SaveFloat(std::string_view key, float value) {
  return Store().SetFloat(key, value);
}
float ProfileManager::GetFloat(std::string_view key, float defaultValue) {
  return Store().GetFloat(key, defaultValue);
}
bool ProfileManager::SaveString(std::string_view key, std::string_view value) {
  return Store().SetString(key, value);
}
std::string ProfileManager::GetString(std::string_view key, std::string_view defaultValue) {
  return Store().GetString(key, defaultValue);
}

bool ProfileManager::SaveBoolean(std::string_view key, bool value) {
  return SaveInt(key, value ? 1 : 0);
}
// The default travels as 1 or 0 too. A stored 2 reads as false even when the default is true.
bool ProfileManager::GetBoolean(std::string_view key, bool defaultValue) {
  return GetInt(key, defaultValue ? 1 : 0) == 1;
}

bool ProfileManager::SaveLong(std::string_view key, int64_t value) {
  return SaveString(key, std::to_string(value));
}
int64_t ProfileManager::GetLong(std::string_view key, int64_t defaultValue) {
  // A missing key makes the default come back as text, which then parses to the same number.
  const std::string text = GetString(key, std::to_string(defaultValue));
  int64_t value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be consumed: "12x" parses to 12 but stops at the x, so the default is
  // returned. A leading space or plus sign and a number beyond 64 bits give the default too.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return defaultValue;
  return value;
}

bool ProfileManager::SoundState() { return GetBoolean(SOUND_STATE, true); }
void ProfileManager::SetSoundState(bool on) { SaveBoolean(SOUND_STATE, on); }
bool ProfileManager::MusicState() { return GetBoolean(MUSIC_STATE, true); }
void ProfileManager::SetMusicState(bool on) { SaveBoolean(MUSIC_STATE, on); }
bool ProfileManager::ServerRelease() { return GetBoolean(SERVER_RELEASE, true); }
void ProfileManager::SetServerRelease(bool release) { SaveBoolean(SERVER_RELEASE, release); }

std::optional<std::string> ProfileManager::QuitTime() {
  // Asking for the key first keeps "never saved" apart from a saved text, since GetString answers
  // a missing key with its default.
  if (!HasKey(KeyName::QUITTIME)) return std::nullopt;
  return GetString(KeyName::QUITTIME);
}
void ProfileManager::SetQuitTime(std::string_view dateTime) {
  SaveString(KeyName::QUITTIME, dateTime);
}

bool ProfileManager::IsPrivateGuide() { return GetBoolean(IS_PRIVATE_GUIDE, false); }
void ProfileManager::SetIsPrivateGuide(bool accepted) { SaveBoolean(IS_PRIVATE_GUIDE, accepted); }

// A player with no stored count starts with 2 uses.
int32_t ProfileManager::SolicitCustomerNum() { return GetInt(SOLICIT_CUSTOMER_NUM, 2); }
void ProfileManager::SetSolicitCustomerNum(int32_t uses) {
  SaveInt(SOLICIT_CUSTOMER_NUM, std::max<int32_t>(uses, 0));
}

int64_t ProfileManager::AutomaticServiceTime() { return GetLong(AUTOMATIC_SERVICE_TIME, 0); }
void ProfileManager::SetAutomaticServiceTime(int64_t seconds) {
  // SaveLong stores this as decimal text, so it must be read back with GetLong.
  SaveLong(AUTOMATIC_SERVICE_TIME, std::max<int64_t>(seconds, 0));
}
int64_t ProfileManager::RevenueDoubleTime() { return GetLong(REVENUE_DOUBLE_TIME, 0); }
void ProfileManager::SetRevenueDoubleTime(int64_t seconds) {
  SaveLong(REVENUE_DOUBLE_TIME, std::max<int64_t>(seconds, 0));
}

bool ProfileManager::IsRewardDouble() { return GetBoolean(IS_REWARD_DOUBLE, false); }
void ProfileManager::SetIsRewardDouble(bool on) { SaveBoolean(IS_REWARD_DOUBLE, on); }
bool ProfileManager::IsSetting() { return GetBoolean(IS_SETTING, true); }
void ProfileManager::SetIsSetting(bool on) { SaveBoolean(IS_SETTING, on); }
int32_t ProfileManager::WdCount() { return GetInt(WD_COUNT, 0); }
void ProfileManager::SetWdCount(int32_t count) { SaveInt(WD_COUNT, count); }
float ProfileManager::TotalMoney() { return GetFloat(TOTAL_MONEY, 0.0f); }
void ProfileManager::SetTotalMoney(float yuan) { SaveFloat(TOTAL_MONEY, yuan); }

void ProfileManager::UpdateSolicitCustomerNum(int32_t count) {
  // Summed in 64 bits: two large 32-bit values must not overflow.
  const int64_t sum = static_cast<int64_t>(SolicitCustomerNum()) + count;
  // Only the upper bound is cut here; the setter handles the lower one. With 2 stored, a count of
  // -5 sums to -3 and is saved as 0, while a sum of 2147483650 is saved as 2147483647.
  SetSolicitCustomerNum(
      static_cast<int32_t>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max())));
}

// Saves 0 instead of deleting the key; both read back as 0.
void ProfileManager::ResetAutomaticServiceTime() { SetAutomaticServiceTime(0); }
void ProfileManager::ResetRevenueDoubleTime() { SetRevenueDoubleTime(0); }
