#pragma once
// What the street asks of the novice guide. The default is a player who finished it.

class CustomerNormal;
class CustomerReward;
namespace engine { class Node; }

class IStreetGuide {
 public:
  virtual ~IStreetGuide() = default;
  // The guide is running (stalls do not get dirty meanwhile).
  virtual bool IsRunning() { return false; }
  // The current guide step; 0 when no guide step waits for the street.
  virtual int Step() { return 0; }
  // Step 1: a guide customer shows its order; the guide points at `dishIcon` and accepts the
  // order with CustomerNormal::NoviceClickShop.
  virtual void OnOrderShown(CustomerNormal& /*customer*/, engine::Node& /*dishIcon*/) {}
  // Step 2: the guide's money pile was dropped; the guide points at it.
  virtual void OnRewardDropped(CustomerReward& /*pile*/) {}
  // The guide's pile was tapped: the next step points at the solicit button.
  virtual void OnRewardCollected() {}
};
