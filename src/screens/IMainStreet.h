#pragma once
// What the main panel asks of the street: the crowd manager's spawners and automatic
// service, the containers the reward flights start in, and the reception desk's label.
// The defaults stand for a street that is not built (nothing spawns, no customer is on
// screen, flights start at the scene root), so the panel runs on its own in tests.

#include <cstdint>

namespace engine {
class Node;
}

class IMainStreet {
 public:
  virtual ~IMainStreet() = default;

  // Crowd manager (AIMgr).
  virtual void AddCustomerCache(int32_t /*count*/) {}
  virtual void SolicitInit() {}
  virtual void StopAuto() {}
  virtual void AutoInit() {}
  // Starts the crowd manager again (AIMgr.Init): the spawners of a player past the guide.
  virtual void RestartCrowd() {}
  virtual void SetSpeed(float /*speed*/) {}
  // Serves every waiting customer and collects the street's piles (and hearts unless a
  // promotion runs).
  virtual void AutoFouction(bool /*isPromotion*/) {}
  // Normal customers now on the street.
  virtual int32_t GetScreenCustomerNum() { return 0; }

  // Containers of the street's reward piles and hearts; null: none built.
  virtual engine::Node* RewardNode() { return nullptr; }
  virtual engine::Node* HeartNode() { return nullptr; }
  // A flying copy of a pile or heart must not be collected again by a tap.
  virtual void MarkTapped(engine::Node* /*icon*/) {}

  // The reception desk's income label (UpdateReceptionText.Init).
  virtual void InitReceptionText() {}
};
