#pragma once
// The street's side of the novice guide: the first customer's order bubble (step 1), the
// money it drops (step 2) and the money picked up (step 3, which points at the main
// panel's solicit button). Each step draws the overlay of NoviceControl.

#include "street/IStreetGuide.h"

class NoviceStreetGuide final : public IStreetGuide {
 public:
  static constexpr float kSolicitHoleWidth = 237, kSolicitHoleHeight = 132;

  bool IsRunning() override;
  int Step() override;
  void OnOrderShown(CustomerNormal& customer, engine::Node& dishIcon) override;
  void OnRewardDropped(CustomerReward& pile) override;
  void OnRewardCollected() override;
};
