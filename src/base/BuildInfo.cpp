/*
 * Holds the version text and number as constants compiled in.
 */
#include "base/BuildInfo.h"

namespace base {

const char* VersionName() { return "0.1.0"; }
int VersionCode() { return 1; }

}  // namespace base
