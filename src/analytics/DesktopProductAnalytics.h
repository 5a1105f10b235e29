#pragma once
// The desktop product-analytics service: every event is one JSON line in
// "product_analytics.jsonl" of the user data folder,
//   {"type": "track", "event": ..., "time": "yyyy-MM-dd HH:mm:ss.fff", "distinct_id": ...,
//    "account_id": ... (once logged in), "properties": {super properties..., own properties...}}
// user-property changes are lines of type "user_set", "user_setOnce" and "user_add" applied
// to the stored profile, and a login is a line of type "login". What a device must keep
// across runs (its distinct id, the first-occurrence events already sent, the user profile)
// lives in "product_analytics_profile.json", written durably on every change.

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "analytics/IProductAnalytics.h"
#include "analytics/JsonLinesSink.h"
#include "engine/Preferences.h"

class DesktopProductAnalytics final : public IProductAnalytics, public std::enable_shared_from_this<DesktopProductAnalytics> {
 public:
  static constexpr const char* kEventsFile = "product_analytics.jsonl";
  static constexpr const char* kProfileFile = "product_analytics_profile.json";
  static constexpr const char* kAppStart = "app_start";
  static constexpr const char* kAppEnd = "app_end";

  // `deviceId`: the device's unique identifier as the host knows it.
  DesktopProductAnalytics(const std::filesystem::path& folder, std::string deviceId);

  void Track(std::string_view event, const Properties& properties) override;
  void TrackFirst(std::string_view event, const Properties& properties) override;
  void SetSuperProperties(const Properties& properties) override { mSuper = properties.is_object() ? properties : Properties::object(); }
  void UserSet(const Properties& properties) override;
  void UserSetOnce(const Properties& properties) override;
  void UserAdd(const Properties& amounts) override;
  void Login(std::string_view accountId) override;
  void EnableAutoTrack() override;
  std::string DistinctId() override { return mDistinctId; }
  std::string DeviceId() override { return mDeviceId; }

  // The stored user profile (tests and the summary read it).
  Properties Profile() const;
  const std::filesystem::path& EventsFile() const { return mEvents.File(); }

 private:
  void Write(const char* type, std::string_view event, const Properties& properties);
  void SaveProfile(const Properties& profile);

  JsonLinesSink mEvents;
  engine::Preferences mStore;
  std::string mDistinctId;
  std::string mDeviceId;
  std::string mAccountId;
  Properties mSuper = Properties::object();
  std::set<std::string, std::less<>> mFirstSent;
  bool mAutoTrack = false;
};
