#include "street/StreetHooks.h"

#include "framework/StandIns.h"
#include "street/StreetMemoryState.h"

namespace {
// The guide and the promotion stand in for features not built yet: listed while installed.
std::shared_ptr<IStreetGuide> DefaultGuide() {
  return std::make_shared<StandInDefault<IStreetGuide>>("IStreetGuide", "novice guide",
                                                        "the street acts for a player who finished the guide");
}
std::shared_ptr<IStreetPromotion> DefaultPromotion() {
  return std::make_shared<StandInDefault<IStreetPromotion>>("IStreetPromotion", "hot-sale promotion",
                                                            "no promotion ever runs in the street");
}
}  // namespace

StreetHooks::StreetHooks()
    : state(std::make_shared<StreetMemoryState>()),
      guide(DefaultGuide()),
      promotion(DefaultPromotion()),
      panel(std::make_shared<IStreetPanel>()) {}

void StreetHooks::SetGuide(std::shared_ptr<IStreetGuide> g) { guide = g ? std::move(g) : DefaultGuide(); }
void StreetHooks::SetPromotion(std::shared_ptr<IStreetPromotion> p) {
  promotion = p ? std::move(p) : DefaultPromotion();
}
