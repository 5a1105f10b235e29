#pragma once
// The one gateway to the device's local preferences: typed get/save helpers on top of the
// engine's key-value store, plus one named property per well-known key.
//
// Encodings on top of the store's integers, floats and texts:
// - booleans are the integers 1 (true) and 0 (false); only a stored 1 reads as true;
// - 64-bit integers are decimal text ("-42"); a missing key yields the default.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/Singleton.h"

class ProfileManager : public Common::Singleton<ProfileManager> {
 public:
  static constexpr std::string_view SOUND_STATE = "SoundState";
  static constexpr std::string_view MUSIC_STATE = "MusicState";
  static constexpr std::string_view IS_SETTING = "IsSetting";
  static constexpr std::string_view SERVER_RELEASE = "ServerRelease";
  static constexpr std::string_view IS_PRIVATE_GUIDE = "IsPrivateGuide";
  static constexpr std::string_view SOLICIT_CUSTOMER_NUM = "SolicitCustomerNum";
  static constexpr std::string_view AUTOMATIC_SERVICE_TIME = "automaticServiceTime";
  static constexpr std::string_view REVENUE_DOUBLE_TIME = "revenueDoubleTime";
  static constexpr std::string_view IS_REWARD_DOUBLE = "IsRewardDouble";
  static constexpr std::string_view WD_COUNT = "WdCount";
  static constexpr std::string_view TOTAL_MONEY = "TotalMoney";
  // Keys whose owners use the typed helpers directly (spelled as the stored data has them).
  static constexpr std::string_view SAVA_TIME_REWARD = "sava_time_reward";
  static constexpr std::string_view KEY_CONFIG = "key_config";
  static constexpr std::string_view KEY_COMM_HTTP_USER_INFO = "key_comm_http_user_info";
  static constexpr std::string_view KEY_TWO_OPEN = "key_two_open";

  ProfileManager() = default;

  bool HasKey(std::string_view key);
  void DeleteKey(std::string_view key);
  // Empties the whole store (the server reset the account).
  void DeleteAll();
  // Kept for callers of the account-reset flow; there is nothing per-user to delete.
  void DeleteUserAll() {}

  // Saves answer whether the value reached the disk.
  bool SaveInt(std::string_view key, int32_t value);
  int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
  bool SaveFloat(std::string_view key, float value);
  float GetFloat(std::string_view key, float defaultValue = 0.0f);
  bool SaveString(std::string_view key, std::string_view value);
  std::string GetString(std::string_view key, std::string_view defaultValue = {});
  bool SaveBoolean(std::string_view key, bool value);
  bool GetBoolean(std::string_view key, bool defaultValue = false);
  bool SaveLong(std::string_view key, int64_t value);
  // A stored text that is not a decimal 64-bit number also yields the default.
  int64_t GetLong(std::string_view key, int64_t defaultValue = 0);

  bool SoundState();
  void SetSoundState(bool on);
  bool MusicState();
  void SetMusicState(bool on);
  bool ServerRelease();
  void SetServerRelease(bool release);
  // None until the game has gone to the background once.
  std::optional<std::string> QuitTime();
  void SetQuitTime(std::string_view dateTime);
  bool IsPrivateGuide();
  void SetIsPrivateGuide(bool accepted);
  int32_t SolicitCustomerNum();
  void SetSolicitCustomerNum(int32_t uses);  // negative stores 0
  int64_t AutomaticServiceTime();
  void SetAutomaticServiceTime(int64_t seconds);  // negative stores 0
  int64_t RevenueDoubleTime();
  void SetRevenueDoubleTime(int64_t seconds);  // negative stores 0
  bool IsRewardDouble();
  void SetIsRewardDouble(bool on);
  bool IsSetting();
  void SetIsSetting(bool on);
  int32_t WdCount();
  void SetWdCount(int32_t count);
  float TotalMoney();
  void SetTotalMoney(float yuan);

  // Adds count to the solicit uses (the result clamped to 0..INT32_MAX).
  void UpdateSolicitCustomerNum(int32_t count);
  void ResetAutomaticServiceTime();
  void ResetRevenueDoubleTime();
};
