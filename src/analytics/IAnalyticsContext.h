#pragma once
// What the analytics facade asks of the game: the super properties drawn from the player's
// state, the numbers of the activation rule, the attribution settings and the game's side of
// the conversion data. The game installs its own (GameAnalyticsContext); the default knows
// no player: super properties are the app's own, no threshold or activation ever fires.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "analytics/AFModel.h"
#include "analytics/DesktopAttribution.h"

class IAnalyticsContext {
 public:
  using Properties = nlohmann::ordered_json;

  struct AttributionSetup {
    std::string appID;
    std::string devKey;
    bool isDebug = false;
    bool getConversionData = true;
    DesktopAttribution::Options desktop;
  };

  virtual ~IAnalyticsContext() = default;

  // Appends the super properties after the service's two ids, in their order: "app_version"
  // and "os_version", then the groups whose sources exist.
  virtual void AppendSuperProperties(Properties& properties);

  // Days since registration (0 on the registration day); none before the login.
  virtual std::optional<int32_t> LoginDays() { return std::nullopt; }
  // The server configuration's eCPM floor and window (minutes after registration).
  virtual int32_t ActivationLevel() { return 0; }
  virtual int32_t AfMinute() { return 0; }
  // Registration (login answer created_at) and the server's now, Unix seconds.
  virtual std::optional<int64_t> RegisteredAt() { return std::nullopt; }
  virtual int64_t ServerNowSeconds() { return 0; }

  virtual AttributionSetup Attribution() { return {}; }
  // The conversion data arrived: the game records its organic status and counts the
  // start-up callback; answers the organic status as the game now holds it.
  virtual std::string OnConversionData(const AFModel& model) { return model.af_status; }

  // The two properties every build knows: the app's version (preference "version") and the OS.
  static void AppendAppAndOs(Properties& properties);
};
