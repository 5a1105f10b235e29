#pragma once
// Where the street finds the player state and the features it calls into. Each slot has a
// default: an in-memory player state and hooks that behave as for a returning player outside
// a promotion. The game installs its own at start-up; tests install fakes.

#include <memory>

#include "framework/Singleton.h"
#include "street/IStreetGuide.h"
#include "street/IStreetPanel.h"
#include "street/IStreetPromotion.h"
#include "street/IStreetState.h"

class StreetHooks : public Common::Singleton<StreetHooks> {
 public:
  StreetHooks();

  IStreetState& State() { return *state; }
  IStreetGuide& Guide() { return *guide; }
  IStreetPromotion& Promotion() { return *promotion; }
  IStreetPanel& Panel() { return *panel; }

  void SetState(std::shared_ptr<IStreetState> s) { state = std::move(s); }
  // Null restores the default (a stand-in, see StandIns).
  void SetGuide(std::shared_ptr<IStreetGuide> g);
  void SetPromotion(std::shared_ptr<IStreetPromotion> p);
  void SetPanel(std::shared_ptr<IStreetPanel> p) { panel = std::move(p); }

  bool IsPromotion() { return promotion->IsPromotioning(); }

 private:
  std::shared_ptr<IStreetState> state;
  std::shared_ptr<IStreetGuide> guide;
  std::shared_ptr<IStreetPromotion> promotion;
  std::shared_ptr<IStreetPanel> panel;
};
