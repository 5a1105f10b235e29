#pragma once
// The analytics facade's view of the game: super properties from the login answer, the
// server-synced records and the player-state facade, the activation numbers from the server
// configuration and the server clock, the attribution settings of the build, and the game's
// side of the conversion data (organic status, start-up callback count).

#include "analytics/IAnalyticsContext.h"
#include "base/DateTime.h"
#include "analytics/game/AnalyticsSettings.h"

class GameAnalyticsContext final : public IAnalyticsContext {
 public:
  // Settings from the client settings file in use; a faulty file is logged and the defaults kept.
  GameAnalyticsContext();
  explicit GameAnalyticsContext(AnalyticsSettings settings) : mSettings(std::move(settings)) {}

  void AppendSuperProperties(Properties& properties) override;
  std::optional<int32_t> LoginDays() override;
  int32_t ActivationLevel() override;
  int32_t AfMinute() override;
  std::optional<int64_t> RegisteredAt() override;
  int64_t ServerNowSeconds() override;
  AttributionSetup Attribution() override;
  std::string OnConversionData(const AFModel& model) override;

  // Unix seconds as a local date-time, for any 64-bit value (clamped to the calendar's range).
  static base::DateTime FromUnixSeconds(int64_t unixSeconds);
  // The same as a date-time property: "yyyy-MM-dd HH:mm:ss.fff".
  static std::string DateTimeText(int64_t unixSeconds);

 private:
  static bool HasLoginAnswer();

  AnalyticsSettings mSettings;
};
