#pragma once
// The analytics settings of the build, from the "analytics" object of the client settings
// file: the attribution service's developer key, debug switch and conversion-data request,
// and what the desktop attribution service answers (delay in game seconds, conversion data).
// A missing object keeps the defaults (no key, organic conversion after 3 s).

#include <filesystem>
#include <string>

#include "analytics/IAnalyticsContext.h"

struct AnalyticsSettings {
  IAnalyticsContext::AttributionSetup attribution;

  // Throws std::runtime_error naming the faulty setting.
  static AnalyticsSettings Parse(const std::string& text);
  static AnalyticsSettings Load(const std::filesystem::path& file);
};
