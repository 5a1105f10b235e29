#include "street/StreetHooks.h"

#include "framework/StandIns.h"
#include "street/StreetMemoryState.h"

namespace {
// The guide stands in for a feature not built yet: listed while installed.
std::shared_ptr<IStreetGuide> DefaultGuide() {
  return std::make_shared<StandInDefault<IStreetGuide>>("IStreetGuide", "novice guide",
                                                        "the street acts for a player who finished the guide");
}
}  // namespace

StreetHooks::StreetHooks()
    : state(std::make_shared<StreetMemoryState>()),
      guide(DefaultGuide()),
      panel(std::make_shared<IStreetPanel>()) {}

void StreetHooks::SetGuide(std::shared_ptr<IStreetGuide> g) { guide = g ? std::move(g) : DefaultGuide(); }

