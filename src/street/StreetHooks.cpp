#include "street/StreetHooks.h"

#include "street/StreetMemoryState.h"

StreetHooks::StreetHooks()
    : state(std::make_shared<StreetMemoryState>()),
      guide(std::make_shared<IStreetGuide>()),
      promotion(std::make_shared<IStreetPromotion>()),
      panel(std::make_shared<IStreetPanel>()) {}
