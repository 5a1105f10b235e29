#pragma once
// Where the street finds the player state and the features it calls into. Each slot has a
// default: an in-memory player state and hooks that behave as for a returning player. The
// game installs its own at start-up; tests install fakes. The hot sale is not a slot: the
// street reads the one PromotionManager that the main panel and the promotion dialog run.

#include <memory>

#include "framework/Singleton.h"
#include "street/IStreetGuide.h"
#include "street/IStreetPanel.h"
#include "street/IStreetState.h"

class StreetHooks : public Common::Singleton<StreetHooks> {
 public:
  StreetHooks();

  IStreetState& State() { return *state; }
  IStreetGuide& Guide() { return *guide; }
  IStreetPanel& Panel() { return *panel; }

  void SetState(std::shared_ptr<IStreetState> s) { state = std::move(s); }
  // Null restores the default (a stand-in, see StandIns).
  void SetGuide(std::shared_ptr<IStreetGuide> g);
  void SetPanel(std::shared_ptr<IStreetPanel> p) { panel = std::move(p); }

  // A hot-sale rush is running. Defined with the promotion state (PromotionManager.cpp),
  // which reads the player state through these hooks: the hooks themselves need nothing of it.
  bool IsPromotion();

 private:
  std::shared_ptr<IStreetState> state;
  std::shared_ptr<IStreetGuide> guide;
  std::shared_ptr<IStreetPanel> panel;
};
