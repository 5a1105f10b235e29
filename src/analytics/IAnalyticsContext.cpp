/*
 * Supplies the app version and operating system entries that open the super properties, with
 * "unknown" standing in for the system when uname fails.
 */
#include "analytics/IAnalyticsContext.h"

#include <sys/utsname.h>

#include "engine/Preferences.h"

void IAnalyticsContext::AppendSuperProperties(Properties& properties) { AppendAppAndOs(properties); }

void IAnalyticsContext::AppendAppAndOs(Properties& properties) {
  properties["app_version"] = engine::Preferences::Shared().GetString("version");
  utsname os{};
  properties["os_version"] = uname(&os) == 0 ? std::string(os.sysname) + " " + os.release : std::string("unknown");
}
